#pragma once
// A small neural network that turns the evaluator's inputs (the board as seen by the side that
// has just moved, plus the hand-made features: pips, shots, points, primes, anchors, home board,
// bear-off progress, checkers back) into that side's chance of winning. One hidden layer of
// sigmoid units, one sigmoid output. Its weights are learned by self-play with temporal-
// difference learning (bench/strong/strong_train) and compiled in (evaluator_net_weights.cpp).

#include <array>
#include <string>
#include <vector>

namespace bg {

class EvaluatorNet {
 public:
  static constexpr int kInputs = 208;
  static constexpr int kHidden = 48;
  using Inputs = std::array<float, kInputs>;

  // The compiled-in trained net, or null when none has been trained into this build.
  static const EvaluatorNet* Trained();

  EvaluatorNet();  // small random weights (for training from scratch)
  // A copy takes the weights only: it is a net to train, evaluated from hiddenWeights.
  EvaluatorNet(const EvaluatorNet& other);
  EvaluatorNet& operator=(const EvaluatorNet& other);
  float Evaluate(const Inputs& in) const;
  // One temporal-difference step: moves the output for `in` towards `target` by `rate`.
  void Learn(const Inputs& in, float target, float rate);
  // The weights as C++ source for evaluator_net_weights.cpp.
  std::string ToSource() const;

  std::vector<float> hiddenWeights;  // kHidden x kInputs, row per hidden unit
  std::vector<float> hiddenBias;     // kHidden
  std::vector<float> outputWeights;  // kHidden
  float outputBias{0};

 private:
  // hiddenWeights by input (kInputs x kHidden), so that each non-zero input adds one contiguous
  // column to all hidden sums at once; made for the compiled-in net only, which never changes
  // (a net in training evaluates from hiddenWeights directly).
  std::vector<float> byInput_;
};

}  // namespace bg
