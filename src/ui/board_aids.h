#pragma once
// The two board aids a player may switch on on the options page, both off by default so that
// the board looks as it always did until someone asks for them:
//  - point numbers along the board's edges, from the view of the side to move
//    (preferences key "BoardAidPointNumbers", 0 or 1);
//  - the die value each highlighted point would use, written on its marker
//    (preferences key "BoardAidDieValues", 0 or 1).
// Unlike the game's four options they are kept in the preferences store, so a reset of the
// statistics (which deletes the whole store) turns them off again. Read when a scene starts.

namespace eng {
class PrefsStore;
}

namespace bg {

class BoardAids {
 public:
  static constexpr const char* kPointNumbersKey = "BoardAidPointNumbers";
  static constexpr const char* kDieValuesKey = "BoardAidDieValues";

  inline static bool pointNumbers{false};
  inline static bool dieValues{false};

  static void Load(const eng::PrefsStore& prefs);
  static void SavePointNumbers(eng::PrefsStore& prefs, bool on);
  static void SaveDieValues(eng::PrefsStore& prefs, bool on);
  static void ResetStatics();
};

}  // namespace bg
