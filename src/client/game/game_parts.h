// The parts the game flow drives, for its implementation files.
#pragma once

#include "game.h"
#include "table_state.h"

#include "net/command_line.h"
#include "net/lobby_link.h"
#include "net/program_life.h"
#include "net/pump.h"
#include "platform/services.h"
#include "ui/table_view.h"
