#pragma once
// The records dialog of the in-game menu ("Game records"): the recorded games of the records
// folder, newest first (up to kMaxGames of them, a page of kRows at a time), one line each: its
// file and number there, the players and the winner. A press on a line (or Enter on it) opens
// the review of that game over the dialog, of the person's moves when it was played against the
// computer and of both sides' in a game of two; "Open folder" opens the folder in the file
// manager as the menu item did before. The folder is read when the dialog opens, files newest
// first, until kMaxGames games are found; a file that cannot be read is skipped.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "game/match_record.h"
#include "game/move_generator.h"
#include "platform/scene/component.h"

namespace eng {
class TextLabel;
}

namespace bg {
class UIGamePlay_Controller;
}

namespace content {

class ReviewPanel;

class RecordsPanel : public eng::Component {
 public:
  static constexpr std::size_t kRows = 8;
  static constexpr std::size_t kMaxGames = 200;

  struct Entry {
    std::string file;
    int number{0};  // in its file, from 1
    bg::MatchRecord::Game game;
    bg::Rules rules{bg::Rules::kSimplified};
    bool twoPeople{false};
    bool match{false};
    std::array<std::string, 2> players;
  };

  std::array<eng::TextLabel*, kRows> rows{};  // each on a node with a Button
  std::array<eng::Node*, kRows> bands{};       // behind some rows: shown while a game is listed there
  eng::TextLabel* page{nullptr};
  ReviewPanel* review{nullptr};
  eng::Node* reviewDialog{nullptr};
  bg::UIGamePlay_Controller* ui{nullptr};
  std::string folder;  // empty: MatchRecorder::recordsDirectory

  // Reads the folder and shows the first page.
  void Fill();
  void Earlier();
  void Later();
  // The press of row `i` of the page shown.
  void Press(std::size_t i);

  const std::vector<Entry>& Entries() const { return entries_; }
  // A line of the list.
  static std::string RowText(const Entry& e);
  // Every recorded game of `dir`, newest first, at most `most`.
  static std::vector<Entry> Read(const std::string& dir, std::size_t most);

 private:
  void ShowPage();
  std::vector<Entry> entries_;
  std::size_t page_{0};
};

}  // namespace content
