/*
 * Runs a backgammon game turn by turn and, in a match, the doubling cube, resignations and score
 * around it. StartTurn opens the dice, afterDiceRolled stores the rolled values and has the
 * movable checkers marked, and TurnPlayed starts the next turn or waits for ConfirmTurn. The
 * values still to play sit in CurrentTurn_PlayerDiceNumbers, while flags such as awaitingRoll_,
 * awaitingDone_, offerPending_ and gameOver_ decide which actions are open. A game ends by a
 * normal win, a passed double or an accepted resignation, and in a match each of these goes
 * through ScoreGame. awake has to run before start, because it finds the controllers that the rest
 * works through.
 */
#include "game/game_play_manager_backgammon.h"

#include <algorithm>
#include <string>

#include "game/counter_increment.h"
#include "game/checker.h"
#include "game/checker_controller.h"
#include "game/computer_player.h"
#include "game/cube_decider.h"
#include "game/data_manager.h"
#include "game/match_play.h"
#include "game/match_recorder.h"
#include "game/pipe_points_controller.h"
#include "game/point_pipes.h"
#include "game/roll_the_dice_controller.h"
#include "game/move_generator.h"
#include "game/rules_option.h"
#include "game/pos_provider.h"
#include "game/board_reader.h"
#include "game/sides.h"
#include "platform/engine.h"
#include "platform/log/log.h"
#include "game/player_pre_manager.h"

namespace bg {

using App = AppController_BackGammon;

namespace {

// "<side><mode><suffix>", e.g. "PLAYER_2MULTI_PLAYERDW".
std::string statisticsKey(App::PlayerTurn side, const char* suffix) {
  // The mode is read at the time of the call, so one side has a separate counter for each mode.
  return ToString(side) + ToString(App::gamePlayMode) + suffix;
}

template <class T>
eng::Weak<T> componentOf(eng::Node* n) {
  // A missing node or a missing component both give an empty handle, so users of the handle test
  // get() instead of relying on the scene being complete.
  T* c = n ? n->getComponent<T>() : nullptr;
  return c ? c->template weakAs<T>() : eng::Weak<T>{};
}

// "You win", "The computer wins", "Player 1 passes".
std::string says(const std::string& who, const std::string& verb) {
  if (who == "You" || who == "you") return who + " " + verb;
  // Only a final "s" takes "es": "pass" becomes "passes" and "double" becomes "doubles". The verb
  // must not be empty, since its last character is read.
  return who + " " + verb + (verb.back() == 's' ? "es" : "s");
}

}  // namespace

void GamePlayManager_Backgammon::awake() {
  checkerControllerScript = componentOf<CheckerController>(checkerController_obMnager);
  pipeControllerScript = componentOf<Pipe_PointsController>(PointsController_ObjManager);
  diceControllerScript = componentOf<RollTheDice_Controller>(DiceRollObject);
  if (Gamplay_UIObj)
    for (auto& c : Gamplay_UIObj->components())
      if (auto* s = dynamic_cast<GamePlayScreen*>(c.get())) {
        // The first GamePlayScreen found is used. The weak handle and the typed raw pointer refer
        // to the same component.
        UiGamePlayerController = c->weakComponent();
        uiScreen_ = s;
        break;
      }

  // Any stored value but 0 turns confirmation on. When it is off, update leaves the Done and Undo
  // buttons alone, so they stay as hidden below.
  confirmMoves = engine().prefs().getInt(kConfirmMovesKey) != 0;
  if (DoneButton) DoneButton->setActive(false);
  if (UndoButton) UndoButton->setActive(false);
  // The theme has to be known before start places the checkers, because SetChecktheemGotiSprite
  // picks their pictures by theemID.
  if (auto* ui = screen()) theemID = ui->SetTheems();
  engine().screen().setSleepTimeout(eng::SleepTimeout::NeverSleep);
  // The next game of the match under way, or a new one (a single game by default); a game
  // being resumed is of the match it was kept with, or a single game.
  KeptGame::ChooseMatchLength(engine().prefs(), App::gamePlayMode);
  MatchPlay::BeginGame();
}

// Either puts a kept game back on the board or lays out a new one. A resume that finds no kept
// game falls through to the new game.
void GamePlayManager_Backgammon::start() {
  Current_Player_Turn = PlayerTurn::PLAYER_1;
  if (KeptGame::resumeRequested) {
    // Cleared before loading, so a failed load does not leave the request standing for the next
    // game.
    KeptGame::resumeRequested = false;
    if (auto kept = KeptGame::Load(App::gamePlayMode)) {
      // The stored copy goes as soon as it has been read, so the same position cannot be resumed a
      // second time from it.
      KeptGame::Discard(App::gamePlayMode);
      MatchRecorder::OnResume();
      // The match as it stood when the game was kept (none: a single game).
      MatchPlay::state = kept->match ? *kept->match : MatchPlay::State{};
      // After every start of this first frame (the dice's opening roll among them).
      invoke("ResumeFrom", 0, [this, state = *kept] { ResumeFrom(state); });
      // The checkers are placed now and the turn is set up later by ResumeFrom, which needs them
      // on the board to mark the movable ones. The lambda holds its own copy of the state because
      // kept is gone by then.
      PlaceFrom(kept->position);
      return;
    }
  }
  Init_BoardData();
  StartTurn();
  if (MatchPlay::InMatch()) {
    ShowMatchPlates();
    ShowCubeControls();
  }
}

// Clears what belonged to the last turn and hands the turn to the other side. On the first turn
// there is no switch: the opening roll has yet to decide who plays, and afterDiceRolled settles
// that.
void GamePlayManager_Backgammon::StartTurn() {
  turnUndo_.Clear();
  awaitingDone_ = false;
  rolledThisTurn_ = false;
  auto* dice = diceControllerScript.get();
  if (isFirstTurn) {
    if (dice) dice->service_ON_forDice(true);
    return;
  }
  if (dice) dice->service_ON_forDice(false);
  // Must be set before Turn_Switch. The computer may double inside that call, and CanDoubleNow
  // refuses unless a roll is awaited.
  awaitingRoll_ = true;
  Turn_Switch();
}

void GamePlayManager_Backgammon::Turn_Switch() {
  if (App::gamePlayMode == App::PlayMode::AI) {
    if (Current_Player_Turn == PlayerTurn::AI) {
      Current_Player_Turn = PlayerTurn::PLAYER_1;
    } else {
      // The turn is changed before the computer acts, since CanDoubleNow and OfferDouble work out
      // the doubling side from Current_Player_Turn.
      Current_Player_Turn = PlayerTurn::AI;
      ComputerDoublesOrRolls();
    }
  } else {
    Current_Player_Turn = Current_Player_Turn == PlayerTurn::PLAYER_1 ? PlayerTurn::PLAYER_2 : PlayerTurn::PLAYER_1;
  }
  ShowCurrentPlayer_Turn(Current_Player_Turn);
  if (MatchPlay::InMatch()) ShowCubeControls();
}

// Side 1 is the computer, the same index that IsComputer tests. CanDoubleNow is asked before the
// board is read, so a single game or a cube the computer may not turn leads straight to the roll.
void GamePlayManager_Backgammon::ComputerDoublesOrRolls() {
  // In a match the computer may double before it rolls; it rolls once the double is taken.
  if (MatchPlay::InMatch() && CanDoubleNow() && pipeControllerScript &&
      CubeDecider::ForPlayer(ComputerPlayer::strong)
          .ShouldDouble(pipeControllerScript->ReadBoard(), 1, MatchPlay::state))
    OfferDouble();
  else if (auto* dice = diceControllerScript.get())
    dice->RollThe_Dice();
}

// Makes the rolled values the moves left for this turn. On the opening roll it also decides who
// holds the turn, so everything after that step already sees the right side.
void GamePlayManager_Backgammon::afterDiceRolled(const std::vector<int>& pr_DiceNumbers) {
  turnUndo_.Clear();
  rolledThisTurn_ = true;
  awaitingRoll_ = false;
  CurrentTurn_PlayerDiceNumbers = pr_DiceNumbers;
  // Saved here because isFirstTurn is cleared below, while the recorder still has to be told that
  // this was the opening roll.
  const bool opening = isFirstTurn;

  if (isFirstTurn && pr_DiceNumbers.size() >= 2) {
    isFirstTurn = false;
    // The first value belongs to side one and the second to side two. With 5 and 3 the turn stays
    // with PLAYER_1, as start set it; with 2 and 6 it goes to side two.
    if (pr_DiceNumbers[0] <= pr_DiceNumbers[1]) {
      // Side two won the opening roll: it takes the turn and plays these values, no new roll.
      Current_Player_Turn = App::gamePlayMode == App::PlayMode::AI ? PlayerTurn::AI : PlayerTurn::PLAYER_2;
      ShowCurrentPlayer_Turn(Current_Player_Turn);
    }
    if (auto* ui = screen()) ui->OpenPlayerTurn_Db(ToString(Current_Player_Turn));

    // Built after the possible change of side above, so the opening roll is counted for the side
    // that won it.
    const std::string key = statisticsKey(Current_Player_Turn, "DW");
    // The setter below is given only the new count, so the key is stored first. The roll and win
    // counters follow the same order.
    PlayerPreManager::PlayerWininDiceKey = key;
    PlayerPreManager::SetPlayerDiceWing_Counter(incrementCounter(PlayerPreManager::GetPlayerDiceWing_Counter(key)));
  }

  MatchRecorder::OnRoll(Current_Player_Turn, pr_DiceNumbers, opening);
  if (auto* checkers = checkerControllerScript.get())
    checkers->HighLight_MoveableChecker(Current_Player_Turn, *CurrentTurn_PlayerDiceNumbers);
  ShowCurrentPlayer_Turn(Current_Player_Turn);
}

// Lights the panel of the side to play and greys the other; any side but PLAYER_1 uses the second
// panel, so PLAYER_2 and AI share it. With count set it also adds one to a statistics counter,
// which ResumeFrom avoids by passing false.
void GamePlayManager_Backgammon::ShowCurrentPlayer_Turn(PlayerTurn Pr_CurrentTurn, bool count) {
  const eng::Color white{1, 1, 1, 1};
  const eng::Color grey{0.5f, 0.5f, 0.5f, 1};
  const bool sideOne = Pr_CurrentTurn == PlayerTurn::PLAYER_1;
  eng::Node* shown = sideOne ? Player1TurnShow_Obj : Player2TurnShow_Obj;
  eng::Node* other = sideOne ? Player2TurnShow_Obj : Player1TurnShow_Obj;
  if (shown) {
    if (auto* img = shown->getComponent<eng::ImageWidget>()) img->color = white;
  }
  if (other) {
    if (auto* img = other->getComponent<eng::ImageWidget>()) img->color = grey;
  }
  if (shown && shown->child(1)) shown->child(1)->setActive(true);
  if (other && other->child(1)) other->child(1)->setActive(false);

  if (!count) return;
  // Counted for the side holding the turn (which every caller passes).
  const std::string key = statisticsKey(Current_Player_Turn, "DR");
  PlayerPreManager::PlayerDiceRollKey = key;
  PlayerPreManager::SetPlayerDiceRollCounter(incrementCounter(PlayerPreManager::GetPlayerDiceRollCounter(key)));
}

// Takes one played value out of the values left. The dice display is told in every case, but the
// list changes only if a roll is stored and holds that value.
void GamePlayManager_Backgammon::RemoveDiceNumberUsed(int usedNumber) {
  if (auto* dice = diceControllerScript.get()) dice->DisAppearUsedDice(usedNumber);
  if (!CurrentTurn_PlayerDiceNumbers) return;
  std::vector<int>& values = *CurrentTurn_PlayerDiceNumbers;
  auto it = std::find(values.begin(), values.end(), usedNumber);
  if (it == values.end()) return;
  // Only the position found is skipped, not every equal value. After a double, {3, 3, 3, 3}
  // becomes {3, 3, 3}, and {6, 3} with 6 used becomes {3}.
  std::vector<int> rest;
  rest.reserve(values.size() - 1);
  for (auto v = values.begin(); v != values.end(); ++v)
    if (v != it) rest.push_back(*v);
  values = std::move(rest);
}

// Gives a copy, so the caller may change it without touching the turn. Before the first roll the
// list is empty.
std::vector<int> GamePlayManager_Backgammon::GetCurrentDiceNumbers() const {
  return CurrentTurn_PlayerDiceNumbers ? *CurrentTurn_PlayerDiceNumbers : std::vector<int>{};
}

// Brings back the marks of the movable checkers when a selection is dropped. Only the values still
// left are passed, so values already played do not count again.
void GamePlayManager_Backgammon::checkerHilightAfterClickAnyWhereWhenClickLeftOnChcker() {
  if (!CurrentTurn_PlayerDiceNumbers) return;
  if (auto* checkers = checkerControllerScript.get())
    checkers->HighLight_MoveableChecker(Current_Player_Turn, *CurrentTurn_PlayerDiceNumbers);
  if (auto* pipes = pipeControllerScript.get()) pipes->Offlight_Deactivate_SelectedPoints();
}

// Lays out the opening position from DataManager. If either controller is missing nothing is
// placed and the board stays empty.
void GamePlayManager_Backgammon::Init_BoardData() {
  std::vector<int> player1Points, player2Points, quantities;
  DataManager::INSTANCE_DataMnager().GetCheckersInst_Data(App::gamePlayMode, App::boardDirection, player1Points,
                                                          player2Points, quantities);
  auto* checkers = checkerControllerScript.get();
  auto* pipes = pipeControllerScript.get();
  if (!checkers || !pipes) return;
  // Each of the four entries is one stack for both sides: a quantity and a point for each side.
  // The vectors are indexed without a check, so the data has to supply at least four values in
  // each.
  for (std::size_t i = 0; i < 4; ++i)
    SpwingChecker(quantities[i], player1Points[i], player2Points[i], checkers->PLAYER1_IN_GAME_CHECKERS,
                  checkers->PLAYER2_IN_GAME_CHECKERS, pipes->all_Pipes);
}

// Puts the same number of checkers on one point for each side, taking them in pairs. A quantity of
// zero or less places nothing.
void GamePlayManager_Backgammon::SpwingChecker(int Pr_number, int Pr_PointNumber1, int Pr_PointNumber2,
                                               const std::vector<eng::Prefab>& Pr_PlayerCheckers1,
                                               const std::vector<eng::Prefab>& Pr_PlayerCheckers2,
                                               const std::vector<eng::Node*>& Pr_PlayerInitPoint) {
  if (Pr_number <= 0) return;
  // A copy goes straight under its point, which then seats it as the new top of the stack.
  auto place = [&](const eng::Prefab& templ, int pointId) -> eng::Node* {
    // at() throws for a point id outside the list, so a bad layout stops here instead of writing
    // beyond the board.
    eng::Node* point = Pr_PlayerInitPoint.at(static_cast<std::size_t>(pointId));  // 24 points by contract
    eng::Node& checker = point->adoptChild(templ());
    if (auto* pp = point->getComponent<Point_Pipes>()) pp->initializeCheckerParameters(&checker);
    return &checker;
  };
  for (int n = 0; n < Pr_number; ++n) {
    // The index runs on across calls, so no template is used twice. If the first stack holds two
    // checkers and the next five, the second call takes templates 2 to 6.
    const auto k = static_cast<std::size_t>(PlayerCheckerArrayIndex);
    if (k >= Pr_PlayerCheckers1.size() || k >= Pr_PlayerCheckers2.size()) {
      eng::logWarn("opening layout: fewer than fifteen checker templates per side");
      return;
    }
    eng::Node* c1 = place(Pr_PlayerCheckers1[k], Pr_PointNumber1);
    eng::Node* c2 = place(Pr_PlayerCheckers2[k], Pr_PointNumber2);
    SetChecktheemGotiSprite(c1, c2);
    PlayerCheckerArrayIndex = static_cast<int>(k) + 1;
  }
}

// Gives the two checkers their pictures for the current theme. Either node may be null, which
// PlaceFrom uses to dress one side at a time.
void GamePlayManager_Backgammon::SetChecktheemGotiSprite(eng::Node* Pr_checker1, eng::Node* Pr_checker2) {
  auto* ui = screen();
  if (!ui) return;
  const std::vector<eng::ImageRef>& faces = ui->checkerImages();
  // The pictures lie in pairs, side one first: theme 0 uses images 0 and 1, any other theme uses 2
  // and 3. A missing image leaves the checker with the one from its template.
  const std::size_t first = theemID == 0 ? 0 : 2;
  auto face = [&](eng::Node* checker, std::size_t index) {
    auto* img = checker ? checker->getComponent<eng::ImageWidget>() : nullptr;
    if (!img || index >= faces.size()) return;
    img->image = faces[index];
    img->setNativeSize();
  };
  face(Pr_checker1, first);
  face(Pr_checker2, first + 1);
}

// The computer's own turns are exempt even when the setting is on. They pass on without Done, and
// their moves are not noted for undo.
bool GamePlayManager_Backgammon::ConfirmApplies() const {
  return confirmMoves && !(App::gamePlayMode == App::PlayMode::AI && Current_Player_Turn == PlayerTurn::AI);
}

// Built afresh for each use, because the raw pointers come from weak handles. Any of them may be
// null.
TurnUndo::Board GamePlayManager_Backgammon::UndoBoard() const {
  return {pipeControllerScript.get(), checkerControllerScript.get(), diceControllerScript.get()};
}

// Ends the turn, or holds it for confirmation. A turn in which no move was noted has nothing to
// take back, so it passes on at once even with confirmation on.
void GamePlayManager_Backgammon::TurnPlayed() {
  if (ConfirmApplies() && turnUndo_.HasMoves()) {
    awaitingDone_ = true;
    return;
  }
  StartTurn();
}

// Has to be called before the move changes the board or the dice, since what is taken here is what
// UndoMove puts back.
void GamePlayManager_Backgammon::NoteMoveStart(eng::Node* mover) {
  if (!ConfirmApplies()) return;
  turnUndo_.Take(UndoBoard(), mover, GetCurrentDiceNumbers(), statisticsKey(Current_Player_Turn, "KC"));
}

void GamePlayManager_Backgammon::ConfirmTurn() {
  // StartTurn clears this flag, so a second press of Done does nothing instead of passing over the
  // next side's turn.
  if (!awaitingDone_) return;
  StartTurn();
}

// Undo is open between the moves of a turn as well as while Done is awaited. It tests only;
// UndoMove calls it again before changing anything.
bool GamePlayManager_Backgammon::CanUndo() const {
  if (!ConfirmApplies() || !turnUndo_.HasMoves()) return false;
  auto* checkers = checkerControllerScript.get();
  if (!checkers) return false;
  // A game that has ended stays ended.
  for (eng::Node* tray : {checkers->bearofPlayer1, checkers->bearoffPlayer2})
    if (tray && tray->childCount() >= 15) return false;
  // The last move must have landed (its hit checker may still be on its way to the bar).
  eng::Node* mover = turnUndo_.LastMover();
  const Checker* c = mover ? mover->getComponent<Checker>() : nullptr;
  return c && !c->isFlying();
}

void GamePlayManager_Backgammon::UndoMove() {
  if (!CanUndo()) return;
  auto* checkers = checkerControllerScript.get();
  auto* pipes = pipeControllerScript.get();
  checkers->CancelNoMoveMessage();
  // With a move taken back there are values to play again, so the turn no longer waits for Done.
  awaitingDone_ = false;
  // Whatever was selected or marked goes; the marking is made again for the board restored.
  if (pipes) pipes->Offlight_Deactivate_SelectedPoints();
  App::selectedCheckertoMove = {};
  // The opponent's bar list: a move that hit took one checker more there.
  const auto& opponentBar =
      IsSideOneTurn(Current_Player_Turn) ? checkers->KILLEDCHECKER_OFPLAYER2 : checkers->KILLEDCHECKER_OFPLAYER1;
  // opponentBar refers to the live list, so the size has to be read before the restore for the
  // comparison to show whether a hit was undone.
  const std::size_t barBefore = opponentBar.size();
  // The values return with the board. If a roll of {6, 3} had its 6 played, the list goes from {3}
  // back to {6, 3}, and the marking below uses all of it.
  CurrentTurn_PlayerDiceNumbers = turnUndo_.RestoreLast(UndoBoard());
  const std::size_t barAfter = opponentBar.size();
  eng::logInfo("move taken back by " + ToString(Current_Player_Turn) +
               (barAfter < barBefore ? ": the hit checker is back from the bar" : ""));
  checkers->HighLight_MoveableChecker(Current_Player_Turn, *CurrentTurn_PlayerDiceNumbers);
}

// Saves the game for a later resume and returns false when there is nothing worth saving. Before
// the opening roll no side holds the turn, so such a game is not kept.
bool GamePlayManager_Backgammon::KeepForResume() {
  auto* checkers = checkerControllerScript.get();
  auto* pipes = pipeControllerScript.get();
  // A game ended by a pass has checkers still on the board, but nothing left to play.
  if (isFirstTurn || gameOver_ || !checkers || !pipes || KeptGame::directory.empty()) return false;
  BoardPosition position = BoardReader::Read(*pipes, *checkers);
  // A checker still landing on a blot: the hit it is about to make is made here.
  for (eng::Node* point : pipes->all_Pipes) {
    const std::size_t n = point ? point->childCount() : 0;
    if (n < 2) continue;
    // The newest checker is the last child. Any checker below it with another tag is one that it
    // is about to hit.
    const std::string& topTag = point->child(n - 1)->tag;
    const int id = Point_Pipes::NodeNameNumber(point->name);
    for (std::size_t i = 0; i + 1 < n; ++i)
      if (point->child(i)->tag != topTag) {
        // The count moves from the point to the bar of the checker's own side, so that side's
        // total stays the same. A blot on a point turns its count from 1 to 0 and adds 1 to the
        // bar.
        const int side = IsSideOne(*point->child(i)) ? 0 : 1;
        auto& own = position.count[static_cast<std::size_t>(side)];
        own[static_cast<std::size_t>(BoardReader::OwnPoint(side, id))]--;
        own[BoardPosition::kBar]++;
      }
  }
  // Each side must add up to fifteen, which catches a board read while a checker is missing.
  // Fifteen in a tray means that side has already won, so there is no game to go on with.
  if (position.checkers(0) != 15 || position.checkers(1) != 15 || !position.Valid() ||
      position.at(0, BoardPosition::kOff) == 15 || position.at(1, BoardPosition::kOff) == 15) {
    eng::logInfo("kept game: nothing kept (the game has ended or the board cannot be read)");
    return false;
  }
  KeptGame::State state;
  state.mode = App::gamePlayMode;
  state.turn = Current_Player_Turn;
  state.rolled = rolledThisTurn_;
  // The list is not emptied when a turn starts, so before the roll it may still hold values that
  // the last turn left unplayed. They are therefore kept only after a roll.
  if (rolledThisTurn_) state.dice = GetCurrentDiceNumbers();
  state.position = position;
  // A double not yet answered is not kept: the side to roll may offer it again.
  if (MatchPlay::InMatch()) state.match = MatchPlay::state;
  return KeptGame::Save(state);
}

// Rebuilds the board from a kept position, one side after the other. It creates the checkers and
// fills the bar lists, but leaves the turn and the dice to ResumeFrom.
void GamePlayManager_Backgammon::PlaceFrom(const BoardPosition& position) {
  auto* checkers = checkerControllerScript.get();
  auto* pipes = pipeControllerScript.get();
  if (!checkers || !pipes) return;
  for (int side = 0; side < 2; ++side) {
    const auto& templates = side == 0 ? checkers->PLAYER1_IN_GAME_CHECKERS : checkers->PLAYER2_IN_GAME_CHECKERS;
    eng::Node* bar = engine().findNode(side == 0 ? "Bar_Player1" : "Bar_Player2");
    eng::Node* tray = side == 0 ? checkers->bearofPlayer1 : checkers->bearoffPlayer2;
    // Runs on through all places of one side, so each checker comes from a template of its own.
    // Should the templates run out, the remaining checkers are left out.
    std::size_t next = 0;
    for (int own = 0; own <= BoardPosition::kBar; ++own) {
      eng::Node* holder = own == BoardPosition::kBar ? bar
                          : own == BoardPosition::kOff
                              ? tray
                              : pipes->all_Pipes.at(static_cast<std::size_t>(BoardReader::BoardId(side, own)));
      for (int n = 0; n < position.at(side, own) && holder && next < templates.size(); ++n) {
        eng::Node& checker = holder->adoptChild(templates[next++]());
        if (side == 0) SetChecktheemGotiSprite(&checker, nullptr);
        else SetChecktheemGotiSprite(nullptr, &checker);
        // A checker on the bar is known by its side's list and its currentBar, not only by its
        // parent node, so both are filled in here.
        if (own == BoardPosition::kBar) {
          (side == 0 ? checkers->KILLEDCHECKER_OFPLAYER1 : checkers->KILLEDCHECKER_OFPLAYER2).push_back(&checker);
          if (auto* c = checker.getComponent<Checker>()) c->currentBar = bar;
        }
      }
    }
  }
  // Seating waits until every checker has its parent, so each stack is arranged once as a whole.
  // Points and trays do this through Point_Pipes, the bars through PosProvider.
  std::vector<eng::Node*> holders = pipes->all_Pipes;
  holders.push_back(checkers->bearofPlayer1);
  holders.push_back(checkers->bearoffPlayer2);
  for (eng::Node* h : holders)
    if (auto* p = h ? h->getComponent<Point_Pipes>() : nullptr) p->SeatAll();
  for (const char* name : {"Bar_Player1", "Bar_Player2"})
    if (eng::Node* bar = engine().findNode(name))
      if (auto* slots = bar->getComponent<PosProvider>()) slots->SeatAll();
}

void GamePlayManager_Backgammon::ResumeFrom(const KeptGame::State& kept) {
  auto* dice = diceControllerScript.get();
  auto* checkers = checkerControllerScript.get();
  auto* pipes = pipeControllerScript.get();
  // KeepForResume refuses a game before its opening roll, so a resumed one is past it. Without
  // this StartTurn would ask for an opening roll again.
  isFirstTurn = false;
  Current_Player_Turn = kept.turn;
  ShowCurrentPlayer_Turn(Current_Player_Turn, false);
  eng::logInfo("kept game: resumed, " + ToString(kept.turn) + " to " + (kept.rolled ? "move" : "roll"));
  if (MatchPlay::InMatch()) {
    eng::logInfo("kept game: the match resumed at " + std::to_string(MatchPlay::state.score[0]) + "\u2013" +
                 std::to_string(MatchPlay::state.score[1]) + " to " + std::to_string(MatchPlay::state.length) +
                 ", cube " + std::to_string(MatchPlay::state.cube));
    ShowMatchPlates();
  }
  // The kept side still has to roll. StartTurn is not used here because it would hand the turn to
  // the other side, so its set-up of the dice is repeated.
  if (!kept.rolled) {
    rolledThisTurn_ = false;
    awaitingRoll_ = true;
    if (dice) {
      dice->service_ON_forDice(false);
      if (App::gamePlayMode == App::PlayMode::AI && Current_Player_Turn == PlayerTurn::AI) ComputerDoublesOrRolls();
    }
    if (MatchPlay::InMatch()) ShowCubeControls();
    return;
  }
  if (MatchPlay::InMatch()) ShowCubeControls();
  // Rolled, with no value left: the turn had been played but not yet passed on. StartTurn now
  // gives it to the other side.
  if (kept.dice.empty()) {
    StartTurn();
    return;
  }
  rolledThisTurn_ = true;
  CurrentTurn_PlayerDiceNumbers = kept.dice;
  if (dice) dice->ShowValues(kept.dice);
  if (!checkers || !pipes) return;
  // A whole roll still to play is marked as after the roll; a turn partly played goes on as
  // after an arrival, where the rule book may end it.
  const bool whole = (kept.dice.size() == 2 && kept.dice[0] != kept.dice[1]) || kept.dice.size() == 4;
  // {5, 2} or four equal values are a whole roll. {3, 3} is the rest of a double and {4} the rest
  // of a plain roll, so for those TurnContinues decides whether the turn goes on.
  if (whole || MoveGenerator::TurnContinues(pipes->ReadBoard(), IsSideOneTurn(Current_Player_Turn) ? 0 : 1,
                                            MoveGenerator::Dice::Of(kept.dice), RulesOption::current))
    checkers->HighLight_MoveableChecker(Current_Player_Turn, kept.dice);
  else
    StartTurn();
}

// Compares the buttons with the state on each call and switches them only on a change. Undo has to
// be polled, because it also depends on whether the last checker is still flying.
void GamePlayManager_Backgammon::update(float) {
  if (!confirmMoves) return;
  if (DoneButton && DoneButton->activeSelf() != awaitingDone_) DoneButton->setActive(awaitingDone_);
  const bool undo = CanUndo();
  if (UndoButton && UndoButton->activeSelf() != undo) UndoButton->setActive(undo);
}

// --- the end of a game ---

void GamePlayManager_Backgammon::GameWon(bool sideOne) {
  const int winner = sideOne ? 0 : 1;
  // A single game counts as one point. Only a match looks at the board to tell a gammon or
  // backgammon and brings in the cube.
  int points = 1;
  MatchPlay::Win kind = MatchPlay::Win::kSingle;
  if (MatchPlay::InMatch() && pipeControllerScript) {
    kind = MatchPlay::KindOf(pipeControllerScript->ReadBoard(), winner);
    points = MatchPlay::Points(kind, MatchPlay::state.cube);
  }
  MatchRecorder::OnWin(sideOne, points);
  ShowWinDialog(sideOne);
  if (MatchPlay::InMatch()) {
    // ScoreGame builds its result line from lastKind_, so it has to be set before the call.
    lastKind_ = kind;
    ScoreGame(winner, points, GameEnd::kPlayed);
  }
}

// Fills in and opens the result dialog, logs the event and adds one to the winner's count. It
// serves every kind of ending and does not touch the match score.
void GamePlayManager_Backgammon::ShowWinDialog(bool sideOne) {
  const bool multi = App::gamePlayMode == App::PlayMode::MULTI_PLAYER;
  const char* mesg = "Congratulation";
  const char* text = nullptr;
  const char* event = nullptr;
  std::string key;
  if (sideOne) {
    text = multi ? "Player 1 Win.!" : "You Win.!";
    event = multi ? "Player 1 Wins" : "Ai Lost";
    key = "PLAYER_1" + ToString(App::gamePlayMode) + "PW";
  } else if (multi) {
    text = "Player 2 Win.!";
    event = "Player 2 Wins";
    key = "PLAYER_2MULTI_PLAYERPW";
  } else {
    mesg = "Game Over";
    text = "You Lost.!";
    event = "Ai Won";
    // Same form as the other statistics keys, side then mode then suffix; here side and mode are
    // both "AI".
    key = "AIAIPW";
  }
  eng::logDebug("game won");
  if (WiningMesg) WiningMesg->text = mesg;
  if (WiningText) WiningText->text = text;
  engine().analytics().logEvent(event);
  PlayerPreManager::PlayerWiningKey = key;
  PlayerPreManager::SetPlayerWiningValue(incrementCounter(PlayerPreManager::GetPlayerWiningValue(key)));
  eng::logDebug(key + " = " + std::to_string(PlayerPreManager::GetPlayerWiningValue(key)));
  if (WiningDialoge) WiningDialoge->setActive(true);
}

// subject asks for the form that opens a sentence: "The computer" instead of "the computer". The
// names of two people are the same in both places.
std::string GamePlayManager_Backgammon::SideName(int side, bool subject) const {
  if (App::gamePlayMode == App::PlayMode::MULTI_PLAYER) return side == 0 ? "Player 1" : "Player 2";
  if (side == 0) return subject ? "You" : "you";
  return subject ? "The computer" : "the computer";
}

// Books the points and builds the result line, then, if that decides the match, the closing dialog
// as well. For a played or resigned game the caller sets lastKind_ first; the line for a pass
// leaves the kind out.
void GamePlayManager_Backgammon::ScoreGame(int winner, int points, GameEnd how) {
  gameOver_ = true;
  // An open offer ends with the game, so a late answer to it is ignored by AnswerDouble or
  // AnswerResignation.
  offerPending_ = false;
  resignPending_ = false;
  MatchPlay::State& m = MatchPlay::state;
  // Has to come before the texts below, which read the score with the new points already in it.
  MatchPlay::EndGame(m, winner, points);
  const std::string who = SideName(winner, true);
  const char* kind = lastKind_ == MatchPlay::Win::kGammon       ? " a gammon"
                     : lastKind_ == MatchPlay::Win::kBackgammon ? " a backgammon"
                                                                : "";
  const std::string score = std::to_string(m.score[static_cast<std::size_t>(winner)]) + "\u2013" +
                            std::to_string(m.score[static_cast<std::size_t>(1 - winner)]);
  const std::string worth = std::to_string(points) + (points == 1 ? " point, " : " points, ") + score + " to " +
                            std::to_string(m.length);
  // "You win a gammon: 2 points, 4–1 to 7"; after a pass "The computer passes: you win 1 point, ...".
  // After a resignation "You resign a gammon: the computer wins 2 points, ...".
  const std::string line =
      how == GameEnd::kPassed     ? says(SideName(1 - winner, true), "pass") + ": " + says(SideName(winner, false), "win") +
                                        " " + worth
      : how == GameEnd::kResigned ? says(SideName(1 - winner, true), "resign") + kind + ": " +
                                        says(SideName(winner, false), "win") + " " + worth
                                  : says(who, "win") + kind + ": " + worth;
  if (MatchLineText) MatchLineText->text = line;
  eng::logInfo("match: " + line);
  ShowMatchPlates();
  ShowCubeControls();
  if (!m.over) return;
  // The match is over: counted per side and mode (kept with the statistics, reset with them).
  const bool ai = App::gamePlayMode == App::PlayMode::AI;
  const PlayerTurn sideTwo = ai ? PlayerTurn::AI : PlayerTurn::PLAYER_2;
  // Ordered by side, so the winner's index picks the key to raise and both totals can be read back
  // for the text.
  const std::string won[2] = {statisticsKey(PlayerTurn::PLAYER_1, "MW"), statisticsKey(sideTwo, "MW")};
  eng::PrefsStore& prefs = engine().prefs();
  prefs.setInt(won[winner], incrementCounter(prefs.getInt(won[winner])));
  prefs.save();
  const std::string text = says(who, "win") + " the match " + score + "\nMatches won: " + (ai ? "you " : "Player 1 ") +
                           std::to_string(prefs.getInt(won[0])) + ", " + (ai ? "the computer " : "Player 2 ") +
                           std::to_string(prefs.getInt(won[1]));
  if (MatchEndText) MatchEndText->text = text;
  if (MatchEndDialog) MatchEndDialog->setActive(true);
}

// --- the cube ---

int GamePlayManager_Backgammon::SideToMove() const { return Current_Player_Turn == PlayerTurn::PLAYER_1 ? 0 : 1; }

bool GamePlayManager_Backgammon::IsComputer(int side) const {
  return side == 1 && App::gamePlayMode == App::PlayMode::AI;
}

// The cube may be turned only between the start of a turn and its roll, with no other offer open.
// It does not ask whether the side is a person, because the computer's doubles pass this test too.
bool GamePlayManager_Backgammon::CanDoubleNow() const {
  return MatchPlay::InMatch() && !gameOver_ && !isFirstTurn && awaitingRoll_ && !offerPending_ && !resignPending_ &&
         MatchPlay::MayDouble(MatchPlay::state, SideToMove());
}

// Needs the same moment in the turn as a double, but no right to the cube. The computer is shut
// out, so only a person can resign.
bool GamePlayManager_Backgammon::CanResignNow() const {
  return MatchPlay::InMatch() && !gameOver_ && !isFirstTurn && awaitingRoll_ && !offerPending_ && !resignPending_ &&
         !IsComputer(SideToMove());
}

void GamePlayManager_Backgammon::ShowRollControl(bool shown) {
  if (auto* dice = diceControllerScript.get(); dice && dice->rollDiceBtn) dice->rollDiceBtn->setActive(shown);
}

void GamePlayManager_Backgammon::OpenResign() {
  if (!CanResignNow() || !ResignDialog) return;
  // Remembered so that OfferResignation can tell whether the turn has passed to the other side
  // since the dialog was opened.
  resigner_ = SideToMove();
  // The prices are multiples of the cube: with the cube at 2 they are 2, 4 and 6 points.
  const int cube = MatchPlay::state.cube;
  auto pts = [](int n) { return std::to_string(n) + (n == 1 ? " point" : " points"); };
  if (ResignText)
    ResignText->text = "Resign: a single game " + pts(cube) + ", a gammon " + pts(2 * cube) + ", a backgammon " +
                       pts(3 * cube) + ".";
  // No roll (nor double) while the choice is open.
  ShowRollControl(false);
  // Opened before the controls are refreshed, because ShowCubeControls hides Double and Resign by
  // seeing this dialog active.
  ResignDialog->setActive(true);
  ShowCubeControls();
}

void GamePlayManager_Backgammon::CancelResign() {
  if (ResignDialog) ResignDialog->setActive(false);
  // The roll button comes back only if the roll is still awaited and no offer is open. A cancel
  // that arrives later closes the dialog without allowing another roll.
  if (CanResignNow()) ShowRollControl(true);
  ShowCubeControls();
}

void GamePlayManager_Backgammon::OfferResignation(int level) {
  // An offer out of turn or with a level outside 1 to 3 is treated as a cancel, so the dialog
  // closes and nothing is staked.
  if (!CanResignNow() || SideToMove() != resigner_ || level < 1 || level > 3) {
    CancelResign();
    return;
  }
  resignLevel_ = level;
  const int taker = 1 - resigner_;
  const int points = level * MatchPlay::state.cube;
  const char* kind = level == 3 ? "a backgammon" : level == 2 ? "a gammon" : "a single game";
  const std::string offer = says(SideName(resigner_, true), "resign") + " " + kind + ": " + std::to_string(points) +
                            (points == 1 ? " point" : " points");
  eng::logInfo("match: " + offer);
  if (IsComputer(taker)) {
    const bool accept = pipeControllerScript && CubeDecider::ForPlayer(ComputerPlayer::strong)
                                                    .ShouldAcceptResignation(pipeControllerScript->ReadBoard(), taker,
                                                                             level, MatchPlay::state);
    // resignPending_ is not set for the computer, which answers within this call. After a refusal
    // CanResignNow therefore still holds and a higher level can be offered.
    if (accept) {
      eng::logInfo("match: " + says(SideName(taker, true), "accept"));
      ResignationAccepted();
      return;
    }
    // The choice stays open: the person may offer more, or go on playing.
    eng::logInfo("match: " + says(SideName(taker, true), "decline"));
    if (ResignText) ResignText->text = says(SideName(taker, true), "decline") + " " + kind + ". Offer more, or play on.";
    return;
  }
  if (ResignDialog) ResignDialog->setActive(false);
  // Set before the refresh. The choice dialog is already closed, so it is this flag that keeps
  // Double and Resign hidden until the other person answers.
  resignPending_ = true;
  ShowCubeControls();
  if (ResignOfferText) ResignOfferText->text = offer + ".";
  if (ResignOfferDialog) ResignOfferDialog->setActive(true);
}

void GamePlayManager_Backgammon::AnswerResignation(bool accept) {
  // The flag is cleared on the first answer, so a second press cannot end the game twice.
  if (!resignPending_) return;
  resignPending_ = false;
  if (ResignOfferDialog) ResignOfferDialog->setActive(false);
  const int taker = 1 - resigner_;
  eng::logInfo("match: " + says(SideName(taker, true), accept ? "accept" : "decline"));
  if (accept) {
    ResignationAccepted();
    return;
  }
  // Declined: the resigner rolls as before.
  ShowRollControl(true);
  ShowCubeControls();
}

void GamePlayManager_Backgammon::ResignationAccepted() {
  if (ResignDialog) ResignDialog->setActive(false);
  if (ResignOfferDialog) ResignOfferDialog->setActive(false);
  const int winner = 1 - resigner_;
  // A resigned gammon is level 2, so with the cube at 4 it gives 8 points. The board is not
  // consulted: the agreed level decides.
  const int points = resignLevel_ * MatchPlay::state.cube;
  // Recorded as the game's points alone ("Wins N points"), as a game won without bearing off.
  MatchRecorder::OnWin(winner == 0, points);
  awaitingRoll_ = false;
  if (auto* dice = diceControllerScript.get()) dice->service_OFF_forDice();
  ShowWinDialog(winner == 0);
  // The cast needs the values of Win to follow the levels: 1 single, 2 gammon, 3 backgammon.
  lastKind_ = static_cast<MatchPlay::Win>(resignLevel_);
  ScoreGame(winner, points, GameEnd::kResigned);
}

// Runs when the roll starts, not when its values are known, so neither a double nor a resignation
// can slip in while the dice are rolling.
void GamePlayManager_Backgammon::OnRollStarted() {
  awaitingRoll_ = false;
  if (MatchPlay::InMatch()) ShowCubeControls();
}

void GamePlayManager_Backgammon::OfferDouble() {
  if (!CanDoubleNow()) return;
  const int doubler = SideToMove();
  offeredTo_ = 1 - doubler;
  // Must be set before the computer's reply below, since AnswerDouble ignores a call with no offer
  // pending.
  offerPending_ = true;
  // Only the offered value is worked out here. The cube itself stays as it is until AnswerDouble
  // records a take.
  const int value = MatchPlay::state.cube * 2;
  MatchRecorder::OnCube(doubler == 0, MatchRecord::Cube::kDouble, value);
  eng::logInfo("match: " + says(SideName(doubler, true), "double") + " to " + std::to_string(value));
  // No roll while the double is answered.
  if (auto* dice = diceControllerScript.get(); dice && dice->rollDiceBtn) dice->rollDiceBtn->setActive(false);
  ShowCubeControls();
  if (IsComputer(offeredTo_)) {
    const bool take = pipeControllerScript && CubeDecider::ForPlayer(ComputerPlayer::strong)
                                                  .ShouldTake(pipeControllerScript->ReadBoard(), offeredTo_,
                                                              MatchPlay::state);
    AnswerDouble(take);
    return;
  }
  // Only a person answers here: the computer's doubles, or one person's to the other.
  if (CubeOfferText) CubeOfferText->text = SideName(doubler, true) + " doubles to " + std::to_string(value) + ".";
  if (CubeOfferDialog) CubeOfferDialog->setActive(true);
}

void GamePlayManager_Backgammon::AnswerDouble(bool take) {
  if (!offerPending_) return;
  offerPending_ = false;
  if (CubeOfferDialog) CubeOfferDialog->setActive(false);
  const int taker = offeredTo_;
  const int doubler = 1 - taker;
  if (take) {
    MatchRecorder::OnCube(taker == 0, MatchRecord::Cube::kTake);
    // Done before the controls are refreshed, so the cube text shows the state after the take.
    MatchPlay::Doubled(MatchPlay::state, taker);
    eng::logInfo("match: " + says(SideName(taker, true), "take"));
    auto* dice = diceControllerScript.get();
    // The doubler still has this turn's roll to make. The computer rolls at once, while a person
    // gets back the button that OfferDouble hid.
    if (IsComputer(doubler)) {
      if (dice) dice->RollThe_Dice();
    } else if (dice && dice->rollDiceBtn) {
      dice->rollDiceBtn->setActive(true);
    }
    ShowCubeControls();
    return;
  }
  // A pass: the doubler wins the cube's value before the double.
  MatchRecorder::OnCube(taker == 0, MatchRecord::Cube::kDrop);
  eng::logInfo("match: " + says(SideName(taker, true), "pass"));
  // The cube has not been raised yet, so passing a double from 2 to 4 costs 2 points, not 4.
  const int points = MatchPlay::state.cube;
  MatchRecorder::OnWin(doubler == 0, points);
  // Closes the roll before the result is shown, as no one is to roll in a game that was passed.
  awaitingRoll_ = false;
  if (auto* dice = diceControllerScript.get()) dice->service_OFF_forDice();
  ShowWinDialog(doubler == 0);
  ScoreGame(doubler, points, GameEnd::kPassed);
}

// Works out the buttons and the cube text from the current state. It has to be called after a
// change to the turn, the offers or the cube, since nothing here polls for it.
void GamePlayManager_Backgammon::ShowCubeControls() {
  const bool person = !IsComputer(SideToMove());
  const bool choosing = ResignDialog && ResignDialog->activeSelf();
  // CanDoubleNow also holds on the computer's turn, so the person is tested here as well;
  // CanResignNow already includes that test.
  if (DoubleButton) DoubleButton->setActive(person && CanDoubleNow() && !choosing);
  if (ResignButton) ResignButton->setActive(CanResignNow() && !choosing);
  if (!CubeText) return;
  const MatchPlay::State& m = MatchPlay::state;
  // Tested before the owner, so a Crawford game shows this text whatever the cube holds. A
  // negative owner means that neither side has the cube.
  if (m.crawford)
    CubeText->text = "Crawford: no cube";
  else if (m.owner < 0)
    CubeText->text = "Cube " + std::to_string(m.cube);
  else
    CubeText->text = "Cube " + std::to_string(m.cube) + ": " + MatchPlay::PlateName(m.owner);
}

void GamePlayManager_Backgammon::ShowMatchPlates() {
  for (int side = 0; side < 2; ++side)
    if (PlayerNames[side]) PlayerNames[side]->text = MatchPlay::PlateText(side);
}

}  // namespace bg
