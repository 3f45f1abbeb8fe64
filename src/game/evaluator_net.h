#pragma once
// A small neural network that turns the evaluator's inputs (the board as seen by the side that
// has just moved, plus the hand-made features: pips, shots, points, primes, anchors, home board,
// bear-off progress, checkers back, the rearmost checker's escapes and the wall in front of it,
// the pips to break contact, entering against a closed board) into that side's chances: of winning, of winning a gammon
// and a backgammon, of losing a gammon and a backgammon (each a share of all games, so a
// gammon's chance never exceeds the win's). One hidden layer of sigmoid units, one sigmoid unit
// per output. Two nets are trained and compiled in: one for positions with contact and one for
// races (no checker can meet an opposing one any more), each by self-play with temporal-
// difference learning and then fitted to its own two-roll search (bench/strong/train.sh) into
// evaluator_net_weights.cpp.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace bg {

class EvaluatorNet {
 public:
  static constexpr int kInputs = 216;
  static constexpr int kOutputs = 5;
  enum Output { kWin = 0, kWinGammon, kWinBackgammon, kLoseGammon, kLoseBackgammon };
  using Inputs = std::array<float, kInputs>;
  using Outputs = std::array<float, kOutputs>;
  enum class Kind { Contact, Race };

  // The compiled-in trained net of that kind, or null when none has been trained into this build.
  static const EvaluatorNet* Trained(Kind kind = Kind::Contact);

  // Small pseudo-random weights from `seed` (for training from scratch), `hidden` hidden units.
  explicit EvaluatorNet(int hidden = 48, std::uint32_t seed = 12345);
  // A copy takes the weights only: it is a net to train, evaluated from hiddenWeights.
  EvaluatorNet(const EvaluatorNet& other);
  EvaluatorNet& operator=(const EvaluatorNet& other);

  int hidden() const { return hidden_; }
  Outputs EvaluateAll(const Inputs& in) const;
  // The winning chance alone (EvaluateAll's first output, without working out the others).
  float Evaluate(const Inputs& in) const;
  // One temporal-difference step: moves every output for `in` towards its `target` by `rate`.
  void Learn(const Inputs& in, const Outputs& target, float rate);
  // The weights as the body of a C++ array (numbers separated by commas).
  std::string WeightsText() const;
  // Loads weights laid out as WeightsText writes them; false when the count does not fit.
  bool Load(const float* weights, int count);

  std::vector<float> hiddenWeights;  // hidden x kInputs, row per hidden unit
  std::vector<float> hiddenBias;     // hidden
  std::vector<float> outputWeights;  // kOutputs x hidden, row per output
  std::array<float, kOutputs> outputBias{};

 private:
  // The first `outputs` outputs (the rest zero); all of them kept nested as EvaluateAll says.
  Outputs Run(const Inputs& in, int outputs) const;
  int hidden_;
  // Hidden units summed together by EvaluateAll: kBlocks vector registers of four floats.
  static constexpr int kBlocks = 4;
  static constexpr int kLanes = 4 * kBlocks;
  typedef float Block __attribute__((vector_size(4 * sizeof(float))));
  int stride_{0};  // byInput_'s column length: hidden_ rounded up to whole blocks
  // hiddenWeights by input (kInputs x stride_), so that each non-zero input adds one contiguous
  // column to all hidden sums at once; made for the compiled-in nets only, which never change
  // (a net in training evaluates from hiddenWeights directly).
  std::vector<float> byInput_;
};

}  // namespace bg
