/*
 * Holds back the confirming of a turn until it has been judged. update() starts the judgement
 * early, while the player may still be thinking; Done() makes sure it was started, waits for it,
 * and either confirms the turn or opens the dialog. key_ names the turn that judged_ belongs to,
 * so both share one task.
 */
#include "content/tutor_check.h"

#include <chrono>

#include "game/game_play_manager_backgammon.h"
#include "game/match_play.h"
#include "game/match_recorder.h"
#include "game/rules_option.h"
#include "game/tutor.h"
#include "platform/engine.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/graphics.h"
#include "ui/ui_game_play_controller.h"

namespace content {

namespace {
// A wait of zero only polls. A deferred task reports deferred, not ready.
bool ready(const std::shared_future<std::optional<bg::GameReview::Move>>& f) {
  return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}
}  // namespace

bool TutorCheck::Naming() const { return dialog && dialog->activeSelf(); }

void TutorCheck::awake() { bg::Tutor::on = engine().prefs().getInt(bg::Tutor::kPrefsKey) != 0; }

TutorCheck::Key TutorCheck::Current() const {
  const auto& game = bg::MatchRecorder::CurrentGame();
  return {game.turns.size(), game.turns.empty() ? std::string() : bg::MatchRecord::MovesText(game.turns.back().moves)};
}

void TutorCheck::Start(const Key& key) {
  if (key_ && *key_ == key) return;
  // Still running: kept until it ends, so that dropping it never waits (a deferred one, in a
  // build without threads, never ran and is dropped as it is).
  if (judged_.valid() && judged_.wait_for(std::chrono::seconds(0)) == std::future_status::timeout)
    retired_.push_back(judged_);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  const auto policy = std::launch::deferred;
#else
  const auto policy = std::launch::async;
#endif
  key_ = key;
  // The task gets its own copy of the game, so the worker does not read the record while play
  // changes it.
  judged_ = std::async(policy, [game = bg::MatchRecorder::CurrentGame(), rules = bg::RulesOption::current,
                                 match = bg::MatchPlay::InMatch()] { return bg::Tutor::Judge(game, rules, match); })
                .share();
}

void TutorCheck::update(float) {
  // Letting go of the last hold on an unfinished std::async task would block the frame, so each is
  // dropped only when ready.
  retired_.remove_if(ready);
  if (bg::Tutor::on && manager && manager->AwaitingDone() && !Naming()) Start(Current());
}

void TutorCheck::Done() {
  if (!manager) return;
  if (Naming()) return;  // the dialog's own buttons answer it
  if (!bg::Tutor::on || !manager->AwaitingDone()) {
    manager->ConfirmTurn();
    return;
  }
  Start(Current());
  // Waits for the worker, or runs a deferred judgement right here.
  const Judged& judged = judged_.get();
  if (!judged || !bg::Tutor::Names(*judged)) {
    manager->ConfirmTurn();
    return;
  }
  eng::logInfo("tutor: the turn loses " + std::to_string(judged->equityLost));
  if (text) text->text = bg::Tutor::Text(*judged);
  if (ui && dialog) ui->OpenDB(dialog);
}

void TutorCheck::Undo() {
  if (!Naming()) return;
  if (ui && dialog) ui->CloseDB(dialog);
  if (!manager) return;
  // A double gives four moves, the most a turn can have.
  for (int i = 0; i < 4 && manager->CanUndo(); ++i) manager->UndoMove();
}

void TutorCheck::Keep() {
  if (!Naming()) return;
  if (ui && dialog) ui->CloseDB(dialog);
  // Confirms directly: Done() would find the same judgement and open the dialog again.
  if (manager) manager->ConfirmTurn();
}

}  // namespace content
