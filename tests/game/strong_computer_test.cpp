// The strong computer on the game scene: it plays the planner's move through the same presses
// as the casual one (ClickChecker, then Clicked_Points) and the same half-second wait, and the
// choice between the two players is the "ComputerStrong" preference read when the scene starts.

#include <gtest/gtest.h>

#include <memory>

#include "game/computer_player.h"
#include "game/test_board.h"
#include "platform/prefs/prefs_store.h"

namespace bgtest {
namespace {

TEST(StrongComputer, HitsTheBlotThatCannotBeHitBackOneMoveEveryHalfSecond) {
  TestBoard b;
  bg::ComputerPlayer::forced = true;
  bg::ComputerPlayer::strong = true;
  // Side two (the computer, ids falling) on id 19 is its 20-point; side one's blot on id 17 is
  // on the computer's 18-point, out of reach of a checker entering from the bar. With 2-5 the
  // strong player hits it; the casual one would as often not.
  b.begin(PlayerTurn::AI, "2:19 2:12x5 2:7x4 2:5x5 1:17 1:18x5 1:20x5 1:21x4", {2, 5});
  b.h.advance(0.45f);
  EXPECT_FALSE(b.anyFlying()) << "it waits half a second like the casual player";
  b.h.advance(0.05f);
  EXPECT_TRUE(b.anyFlying());
  EXPECT_EQ(b.gm->GetCurrentDiceNumbers().size(), 1u) << "one value used by the first move";
  b.settle();
  b.h.advance(0.5f);
  b.settle();
  EXPECT_TRUE(b.gm->GetCurrentDiceNumbers().empty() || b.gm->GetCurrentPlayerTurn() == PlayerTurn::PLAYER_1);
  ASSERT_EQ(b.checkers->KILLEDCHECKER_OFPLAYER1.size(), 1u) << "the blot was hit";
  ASSERT_EQ(b.count(17), 1);
  EXPECT_NE(b.top(17)->tag, "PLAYER_1");
}

TEST(StrongComputer, TheChoiceIsThePreferenceUnlessARunForcesIt) {
  std::unique_ptr<eng::PrefsStore> prefs{eng::makeMemoryPrefs()};
  bg::ComputerPlayer::ResetStatics();
  bg::ComputerPlayer::LoadChoice(*prefs);
  EXPECT_FALSE(bg::ComputerPlayer::strong) << "casual by default";
  prefs->setInt("ComputerStrong", 1);
  bg::ComputerPlayer::LoadChoice(*prefs);
  EXPECT_TRUE(bg::ComputerPlayer::strong);
  bg::ComputerPlayer::forced = false;
  bg::ComputerPlayer::LoadChoice(*prefs);
  EXPECT_FALSE(bg::ComputerPlayer::strong);
  bg::ComputerPlayer::forced.reset();
  bg::ComputerPlayer::SaveChoice(*prefs, false);
  EXPECT_EQ(prefs->getInt("ComputerStrong"), 0);
  bg::ComputerPlayer::ResetStatics();
}

TEST(StrongComputer, IsReadFromThePreferencesWhenTheGameSceneStarts) {
  TestBoard b;
  EXPECT_FALSE(bg::ComputerPlayer::strong);
  b.h.prefs->setInt("ComputerStrong", 1);
  b.h.engine->loadScene(3);  // the game scene again, as a replay builds it
  b.h.advance(0.1f);
  EXPECT_TRUE(bg::ComputerPlayer::strong);
}

}  // namespace
}  // namespace bgtest
