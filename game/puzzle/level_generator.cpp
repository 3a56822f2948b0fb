#include "game/puzzle/level_generator.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <set>
#include <unordered_map>

#include "game/puzzle/level_alignment.hpp"
#include "game/puzzle/level_check.hpp"
#include "game/puzzle/level_solver.hpp"

namespace {

// The board: five lanes a scissor slides up, a rope row every 1.2 units ahead of them. The
// rows stand far enough up the board that a scissor waiting behind another still lies on
// it (its handles reach a unit behind its pivot; the board's near edge is at z = -4.5).
constexpr int kLanes = 5;
constexpr std::array<double, kLanes> kLaneX = {-2.8, -1.4, 0.0, 1.4, 2.8};
constexpr int kRows = 5;
constexpr std::array<double, kRows> kRowZ = {2.1, 3.3, 4.5, 5.7, 6.9};
// Where a rope may be centred: on a lane (it spans three) or between two (it spans two).
constexpr int kCentres = 7;
constexpr std::array<double, kCentres> kCentreX = {-2.1, -1.4, -0.7, 0.0, 0.7, 1.4, 2.1};
// The front scissor of a lane, and the one that may wait behind it.
constexpr std::array<double, 2> kScissorZ = {-1.2, -3.0};
// A rope is 3 wide; two in a row keep a gap, wider when one of them slides.
constexpr double kRopeGap = 3.4;
constexpr double kSlidingRopeGap = 4.1;
// How far a sliding rope goes each way from its centre: never so far that it leaves a lane it
// spans, nor comes close enough to the next lane to brush a passing scissor.
constexpr double kSlide = 0.3;

// How many colourings of each board the model weighs.
constexpr int kColourings = 24;

constexpr std::array<const char*, 5> kColours = {"Null", "Blue", "Green", "Yellow", "Red"};

struct Rope {
    int row = 0;
    int centre = 0;  // index into kCentreX
    int colour = 0;
    bool slides = false;
    bool Spans(int lane) const { return std::abs(kLaneX[lane] - kCentreX[centre]) < 1.45; }
};

struct ScissorSlot {
    int lane = 0;
    int depth = 0;  // 0 at the front of its lane, 1 behind the front one
    int colour = 0;
    int spin = 0;   // degrees per second, 0 for none
    int rope = 0;   // the rope it cuts on the planned way
};

struct Board {
    std::vector<Rope> ropes;
    std::vector<ScissorSlot> scissors;
    bool turn = false;
};

// What the model of a board says.
struct Model {
    bool winnable = false;
    bool deadEnd = false;
    int states = 0;
    int wrongFirstTaps = 0;
    long cost = 0;  // the taps the solver's replays would play: each state's scissors times its depth
};

class Random {
public:
    Random(std::uint32_t seed, std::uint32_t board) {
        std::seed_seq seq{seed, board, 0x6b6f6262u};
        _engine.seed(seq);
    }
    int Below(int n) { return static_cast<int>(_engine() % static_cast<std::uint32_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }

private:
    std::mt19937 _engine;
};

bool Has(const std::vector<LevelProp>& props, LevelProp prop) {
    return std::find(props.begin(), props.end(), prop) != props.end();
}

// The first uncut rope of a lane, nearest the scissors; -1 when the lane is clear.
int FirstRope(const Board& board, int lane, unsigned cut) {
    int best = -1;
    for (int r = 0; r < static_cast<int>(board.ropes.size()); ++r) {
        if ((cut >> r) & 1u || !board.ropes[r].Spans(lane)) continue;
        if (best < 0 || board.ropes[r].row < board.ropes[best].row) best = r;
    }
    return best;
}

// Lays out the ropes, then plans a way through and colours the scissors after it.
bool BuildBoard(const GenerateOptions& options, Random& random, Board& board) {
    const int taps = options.taps;
    const int sliders = Has(options.props, LevelProp::Slide) ? 1 + (taps >= 6 && random.Chance(50)) : 0;
    for (int placed = 0, tries = 0; placed < taps; ++tries) {
        if (tries > 400) return false;
        Rope rope;
        rope.slides = placed < sliders;
        rope.row = random.Below(kRows);
        // A sliding rope sits between two lanes, so the lanes it spans stay spanned as it slides.
        rope.centre = rope.slides ? 2 * random.Below(4) : random.Below(kCentres);
        rope.colour = random.Below(static_cast<int>(kColours.size()));
        bool fits = true;
        for (const Rope& other : board.ropes)
            if (other.row == rope.row &&
                std::abs(kCentreX[other.centre] - kCentreX[rope.centre]) <
                    (other.slides || rope.slides ? kSlidingRopeGap : kRopeGap) - 1e-6)
                fits = false;
        if (!fits) continue;
        board.ropes.push_back(rope);
        ++placed;
    }

    // The planned way: each step cuts the first rope of some lane with a scissor still to come
    // there, and that scissor takes the rope's colour.
    std::array<int, kLanes> inLane{};
    unsigned cut = 0;
    for (int step = 0; step < taps; ++step) {
        std::vector<std::pair<int, int>> moves;  // lane, rope
        for (int lane = 0; lane < kLanes; ++lane) {
            if (inLane[lane] >= 2) continue;
            const int rope = FirstRope(board, lane, cut);
            if (rope >= 0) moves.emplace_back(lane, rope);
        }
        if (moves.empty()) return false;
        const auto [lane, rope] = moves[random.Below(static_cast<int>(moves.size()))];
        board.scissors.push_back({lane, inLane[lane]++, board.ropes[rope].colour, 0, rope});
        cut |= 1u << rope;
    }
    if (Has(options.props, LevelProp::Spin)) {
        const int spinners = 1 + (taps >= 5 && random.Chance(50));
        for (int i = 0; i < spinners; ++i) {
            constexpr std::array<int, 4> kSpeeds = {120, 150, 180, 220};
            board.scissors[random.Below(taps)].spin = kSpeeds[random.Below(4)];
        }
    }
    board.turn = Has(options.props, LevelProp::Turn);
    return true;
}

// Plays every order of taps on the model: a scissor behind another turns back off it, a front
// one cuts the first rope of its lane when the colours match and turns back when not, and one
// whose lane is clear slides to its end and stays there.
Model ModelBoard(const Board& board) {
    const int n = static_cast<int>(board.scissors.size());
    const int ropes = static_cast<int>(board.ropes.size());
    const unsigned allCut = (1u << ropes) - 1u;
    struct State {
        unsigned cut, used;
        int depth;
        std::vector<int> next;
    };
    std::vector<State> states{{0u, 0u, 0, {}}};
    std::unordered_map<std::uint64_t, int> seen{{0u, 0}};
    Model model;
    for (std::size_t at = 0; at < states.size(); ++at) {
        const unsigned cut = states[at].cut, used = states[at].used;
        if (cut == allCut) continue;
        for (int s = 0; s < n; ++s) {
            if ((used >> s) & 1u) continue;
            model.cost += states[at].depth + 1;
            const ScissorSlot& scissor = board.scissors[s];
            bool blocked = false;
            for (int o = 0; o < n; ++o)
                if (board.scissors[o].lane == scissor.lane && board.scissors[o].depth < scissor.depth && !((used >> o) & 1u))
                    blocked = true;
            unsigned nextCut = cut, nextUsed = used;
            bool wrong = blocked;
            if (!blocked) {
                const int rope = FirstRope(board, scissor.lane, cut);
                if (rope < 0) {
                    nextUsed |= 1u << s;  // stuck for good
                    wrong = true;
                } else if (board.ropes[rope].colour == scissor.colour) {
                    nextCut |= 1u << rope;
                    nextUsed |= 1u << s;
                } else {
                    wrong = true;
                }
            }
            if (at == 0 && wrong) ++model.wrongFirstTaps;
            if (nextCut == cut && nextUsed == used) continue;
            const std::uint64_t key = (static_cast<std::uint64_t>(nextCut) << 32) | nextUsed;
            auto found = seen.find(key);
            int target;
            if (found == seen.end()) {
                target = static_cast<int>(states.size());
                seen.emplace(key, target);
                states.push_back({nextCut, nextUsed, states[at].depth + 1, {}});
            } else {
                target = found->second;
            }
            states[at].next.push_back(target);
        }
    }
    model.states = static_cast<int>(states.size());
    std::vector<char> canWin(states.size(), 0);
    for (std::size_t i = 0; i < states.size(); ++i) canWin[i] = states[i].cut == allCut;
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = states.size(); i-- > 0;) {
            if (canWin[i]) continue;
            for (int next : states[i].next)
                if (canWin[next]) {
                    canWin[i] = 1;
                    changed = true;
                    break;
                }
        }
    }
    model.winnable = canWin[0];
    for (std::size_t i = 1; i < states.size(); ++i)
        if (!canWin[i]) model.deadEnd = true;
    return model;
}

nlohmann::ordered_json Position(double x, double z) { return nlohmann::ordered_json::array({x, 0, z}); }

// The board as a level file, before alignment places the aim markers.
nlohmann::ordered_json BoardDocument(const Board& board, const std::string& name) {
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    if (board.turn)
        children.push_back({{"name", "WinChecker"}, {"components", {{{"type", "WinChecker"}, {"turnAround", true}}}}});
    for (const Rope& rope : board.ropes) {
        const std::string colour = kColours[rope.colour];
        const double x = kCentreX[rope.centre];
        // A sliding rope goes from one side of its centre to the other, starting on the side
        // nearer the board's middle.
        const double from = rope.slides ? (x < 0 ? x + kSlide : x - kSlide) : x;
        nlohmann::ordered_json entry = {{"template", "Pieces/Rope"},
                                        {"name", "Rope_" + colour},
                                        {"position", Position(std::round(from * 100) / 100, kRowZ[rope.row])},
                                        {"override", {{"Rope.color", colour}}}};
        if (rope.slides)
            entry["components"] = {{{"type", "AutoLooper"},
                                    {"ToMoveX", std::round((x < 0 ? x - kSlide : x + kSlide) * 100) / 100},
                                    {"Duration", 1.5},
                                    {"Ease", "InOutSine"}}};
        children.push_back(entry);
    }
    for (const ScissorSlot& scissor : board.scissors) {
        const std::string colour = kColours[scissor.colour];
        nlohmann::ordered_json entry = {{"template", "Pieces/Scissor"},
                                        {"name", "Scissor_" + colour},
                                        {"position", Position(kLaneX[scissor.lane], kScissorZ[scissor.depth])},
                                        {"override", {{"Scissor.color", colour}}}};
        if (scissor.spin > 0) entry["components"] = {{{"type", "Rotate"}, {"rotateSpeed", scissor.spin}}};
        children.push_back(entry);
    }
    return {{"objects", {{{"name", name}, {"children", children}}}}};
}

struct Candidate {
    int index = 0;
    Board board;
    Model model;
};

}  // namespace

const char* PropName(LevelProp prop) {
    switch (prop) {
        case LevelProp::Turn: return "turn";
        case LevelProp::Slide: return "slide";
        case LevelProp::Spin: return "spin";
    }
    return "?";
}

bool ParseProps(const std::string& list, std::vector<LevelProp>* props, std::string* error) {
    props->clear();
    if (list == "none") return true;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        const std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        bool known = false;
        for (LevelProp prop : {LevelProp::Turn, LevelProp::Slide, LevelProp::Spin})
            if (name == PropName(prop)) {
                if (Has(*props, prop)) {
                    *error = "\"" + name + "\" is named twice";
                    return false;
                }
                props->push_back(prop);
                known = true;
            }
        if (!known) {
            *error = name == "none" ? std::string("\"none\" cannot go with other props")
                                    : "unknown prop \"" + name + "\" (none, or some of turn, slide, spin)";
            return false;
        }
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

std::string GenerateArguments(const GenerateOptions& options) {
    std::string props;
    for (LevelProp prop : options.props) props += (props.empty() ? "" : ",") + std::string(PropName(prop));
    return "--seed " + std::to_string(options.seed) + " --taps " + std::to_string(options.taps) + " --props " +
           (props.empty() ? "none" : props);
}

GeneratedLevel GenerateLevel(const GenerateOptions& options, const std::string& name) {
    GeneratedLevel result;
    std::vector<Candidate> candidates;
    for (int i = 0; i < options.candidates; ++i) {
        Random random(options.seed, static_cast<std::uint32_t>(i));
        Candidate candidate{i, {}, {}};
        ++result.built;
        if (!BuildBoard(options, random, candidate.board)) continue;
        // Each scissor and the rope it cuts on the planned way may take any colour together, and
        // the way still wins: of a few colourings, the one with the fewest other ways through.
        Board board = candidate.board;
        bool kept = false;
        for (int colouring = 0; colouring < kColourings; ++colouring) {
            if (colouring > 0)
                for (ScissorSlot& scissor : board.scissors)
                    board.ropes[scissor.rope].colour = scissor.colour = random.Below(static_cast<int>(kColours.size()));
            const Model model = ModelBoard(board);
            if (!model.winnable || model.deadEnd) continue;
            if (!kept || model.cost < candidate.model.cost) {
                candidate.model = model;
                candidate.board = board;
                kept = true;
            }
        }
        if (kept) candidates.push_back(std::move(candidate));
    }
    // The boards with the fewest ways through first: they are the hardest to find a way through
    // (most of their first taps are wrong) and the quickest for the solver to prove.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.model.cost != b.model.cost) return a.model.cost < b.model.cost;
        return a.model.wrongFirstTaps > b.model.wrongFirstTaps;
    });

    for (const Candidate& candidate : candidates) {
        if (result.proved >= options.proofs) break;
        ++result.proved;
        LevelAlignment aligned = AlignLevelDocument(BoardDocument(candidate.board, name), name);
        if (!aligned.ok) continue;
        const nlohmann::json document = nlohmann::json::parse(aligned.document.dump());
        const LevelSolution solution = SolveLevel(document, name);
        if (!solution.ok || !solution.winnable || !solution.complete || solution.hasDeadEnd || solution.restCapHit ||
            solution.fewestTaps != options.taps)
            continue;
        if (!CheckLevelDocument(document, name).empty()) continue;
        result.ok = true;
        result.document = aligned.document;
        result.fewestTaps = solution.fewestTaps;
        result.wrongFirstTaps = solution.wrongFirstTaps;
        result.firstTaps = solution.firstTaps;
        return result;
    }
    result.error = "no level kept: " + std::to_string(result.built) + " boards built, " +
                   std::to_string(candidates.size()) + " without a dead end in the model, " +
                   std::to_string(result.proved) + " played through in the game, none proven";
    return result;
}
