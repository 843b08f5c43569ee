// The card rules in one include: card codes, classification, comparison, hint search and the
// hand arrangements. A card is a CardValue: byte 0 suit bit (1 diamonds, 2 clubs, 4 hearts,
// 8 spades, 0 joker), byte 1 rank (3..17), byte 2 arrangement key, byte 3 card id.
#pragma once

#include "rules/arrange.h"
#include "rules/cards.h"
#include "rules/classify.h"
#include "rules/compare.h"
#include "rules/hint.h"
