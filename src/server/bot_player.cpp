/*
 * Feeds each frame the table sends a seat into its view; skill is clamped to the bots' range.
 */
#include "bot_player.h"

#include "bots/decide.h"

#include <algorithm>

namespace server {

BotPlayer::BotPlayer(int seat, int skill)
    : view_(seat), skill_(std::clamp(skill, bots::kLowestSkill, bots::kHighestSkill))
{
}

void BotPlayer::receive(const protocol::Frame& frame)
{
    view_.receive(frame);
}

}  // namespace server
