// The global state starts every run from its fixed values and text forms are the value names.

#include <gtest/gtest.h>

#include "game/app_controller_back_gammon.h"
#include "game/statics.h"
#include "game/player_pre_manager.h"

namespace {

using App = bg::AppController_BackGammon;

// Each field set below gets a value different from the one expected after resetAllStatics, so its
// expectation cannot pass merely because the reset skipped it. A field added to the global state
// needs both a changed value here and an expectation after the reset.
TEST(GlobalState, ResetRestoresTheStartValues) {
  App::gamePlayMode = App::PlayMode::MULTI_PLAYER;
  App::ShowLegal_Moves = App::ShowLegalMoves::ShowLegalMoves_OFF;
  App::FlashLegal_Move = App::FlashLegalMove::FlashLegalMove_OFF;
  App::ShowHep_Promoter = App::ShowHepPromoter::HelpPromoter_Off;
  App::Screen_Transition = App::ScreenTransition::ScreenTrans_OFF;
  App::boardDirection = App::BoardDirection::LEFT;
  App::isMusic = false;
  App::adsMainMenu = true;
  bg::PlayerPreManager::PlayerWiningKey = "PLAYER_1AIPW";
  bg::resetAllStatics();
  EXPECT_EQ(App::gamePlayMode, App::PlayMode::AI);
  EXPECT_EQ(App::boardDirection, App::BoardDirection::RIGHT);
  EXPECT_EQ(App::ShowLegal_Moves, App::ShowLegalMoves::ShowLegalMoves_ON);
  EXPECT_EQ(App::FlashLegal_Move, App::FlashLegalMove::FlashLegalMove_ON);
  EXPECT_EQ(App::ShowHep_Promoter, App::ShowHepPromoter::HeplPromoter_On);
  EXPECT_EQ(App::Screen_Transition, App::ScreenTransition::ScreenTrans_ON);
  EXPECT_TRUE(App::isMusic);
  EXPECT_FALSE(App::isDialogue);
  EXPECT_FALSE(App::isExitDialoge);
  EXPECT_FALSE(App::adsMainMenu);
  // A selection kept across runs could point at a checker of a scene that is gone, so it has to be
  // null again.
  EXPECT_EQ(App::selectedCheckertoMove.get(), nullptr);
  EXPECT_TRUE(bg::PlayerPreManager::PlayerWiningKey.empty());
}

TEST(GlobalState, TextFormsAndValues) {
  // The names are joined without a separator, so a changed spelling of either one changes the
  // whole string: "AI" for the turn, "AI" for the mode and "DW" give "AIAIDW".
  EXPECT_EQ(bg::ToString(App::PlayerTurn::PLAYER_2) + bg::ToString(App::PlayMode::MULTI_PLAYER) + "DW",
            "PLAYER_2MULTI_PLAYERDW");
  EXPECT_EQ(bg::ToString(App::PlayerTurn::AI) + bg::ToString(App::PlayMode::AI) + "DW", "AIAIDW");
  EXPECT_EQ(bg::ToString(App::PlayerTurn::PLAYER_1), "PLAYER_1");
  EXPECT_EQ(bg::ToString(App::BoardDirection::LEFT), "LEFT");
  // The two value names spell their first word differently, and each text follows its own name
  // letter for letter.
  EXPECT_EQ(bg::ToString(App::ShowHepPromoter::HeplPromoter_On), "HeplPromoter_On");
  EXPECT_EQ(bg::ToString(App::ShowHepPromoter::HelpPromoter_Off), "HelpPromoter_Off");
  EXPECT_EQ(bg::ToString(App::ShowLegalMoves::ShowLegalMoves_OFF), "ShowLegalMoves_OFF");
  EXPECT_EQ(bg::ToString(App::FlashLegalMove::FlashLegalMove_ON), "FlashLegalMove_ON");
  EXPECT_EQ(bg::ToString(App::ScreenTransition::ScreenTrans_OFF), "ScreenTrans_OFF");
  // The numbers are pinned as well, so inserting or reordering enumerators fails here.
  EXPECT_EQ(static_cast<int>(App::PlayerTurn::AI), 2);
  EXPECT_EQ(static_cast<int>(App::PlayMode::MULTI_PLAYER), 1);
  EXPECT_EQ(static_cast<int>(App::ShowHepPromoter::HelpPromoter_Off), 1);
}

}  // namespace
