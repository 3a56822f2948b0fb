#include "game/puzzle/level_solver.hpp"

#include <cmath>
#include <deque>
#include <filesystem>
#include <memory>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_backend.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/data/document_cache.hpp"
#include "engine/data/resources.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/tween/tween_system.hpp"
#include "game/puzzle/puncher.hpp"
#include "game/puzzle/rope.hpp"
#include "game/puzzle/scissor.hpp"
#include "game/puzzle/win_checker.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kPopIn = 0.5f;  // the pieces' pop-in waits up to 0.3 s, then grows for 0.1 s
// Sessions a search keeps standing in states it has still to expand (each a level's world).
constexpr std::size_t kStandingSessions = 32;

// Silences the game's own lines ("Hit! Turn Back", "Win") while thousands of replays run.
class QuietLog {
public:
    QuietLog() { engine::Log::SetPrinting(false); }
    ~QuietLog() { engine::Log::SetPrinting(true); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

bool CollidersOn(const Scissor& scissor) {
    for (const auto& collider : scissor.colliders)
        if (collider && collider->Enabled()) return true;
    return false;
}

// One fresh headless load of a level, played tap by tap.
class Session {
public:
    Session(const nlohmann::json& document, const std::string& file, const SolveOptions& options) : _options(options) {
        // Every replay starts the level's own stream from the same seed; the game's is never touched.
        world.RandomState().Seed(static_cast<std::uint32_t>(options.seed));
        checker = SetUpLevelWorld(world);
        checker->turnAround = options.turnAround;

        engine::FileLoadResult loaded = engine::LoadDocumentAsTemplates(world, document, file);
        if (!loaded.Ok()) {
            error = loaded.error;
            return;
        }
        // The level loader instantiates the level's template; so do we.
        for (engine::SceneObject* root : loaded.roots) world.Instantiate(*root);
        // A level may bring its own win checker (with its own turnAround); its ropes count into it.
        {
            engine::ActiveWorld active(world);
            if (WinChecker* own = WinChecker::instance.Get()) checker = own;
        }
        for (Scissor* scissor : world.FindObjectsOfType<Scissor>()) {
            scissors.emplace_back(scissor);
            names.push_back(scissor->Object()->Name());
        }
        for (Rope* rope : world.FindObjectsOfType<Rope>()) ropes.emplace_back(rope);
        for (Puncher* puncher : world.FindObjectsOfType<Puncher>()) punchers.emplace_back(puncher);
        Run(kPopIn);
        ok = true;
    }

    // Present, resting and not already sent: a player's tap would start it.
    bool Tappable(int index) const {
        const Scissor* s = scissors[index].Get();
        return s && !s->hasSend && !s->OnWrongHitPhase();
    }

    std::vector<int> TappableIndices() const {
        std::vector<int> out;
        for (int i = 0; i < static_cast<int>(scissors.size()); ++i)
            if (Tappable(i)) out.push_back(i);
        return out;
    }

    // Taps a scissor as the player does, then steps frames until the board is at rest.
    TapOutcome Tap(int index) {
        if (_options.tapDelay > 0.0f) Run(_options.tapDelay);
        if (!Press(index)) return TapOutcome::Ignored;
        WaitForRest();
        return Outcome(_pressed.size() - 1);
    }

    // A scissor the player has tapped, and whether it has turned back since.
    struct Pressed {
        engine::Ref<Scissor> scissor;
        bool turnedBack = false;
    };

    // Taps a scissor as the player does and goes on at once; false when no tap would start it.
    bool Press(int index) {
        if (!Tappable(index)) return false;
        _pressed.push_back({scissors[index], false});
        scissors[index]->Tap();
        return true;
    }

    // Steps frames until the board is at rest, or for restCap seconds. The board is at rest only
    // once it has stayed so through a physics step: a scissor that has just reached a rope is
    // cut by the trigger of the next step, and a board looked at before it would seem to rest.
    void WaitForRest() {
        const int cap = static_cast<int>(_options.restCap / kFrame + 0.5f);
        double restSince = -1.0;  // the physics time when the board was first seen at rest
        for (int waited = 0; waited < cap; ++waited) {
            Step();
            if (!AtRest()) restSince = -1.0;
            else if (restSince < 0.0) restSince = world.Time().fixedTime;
            else if (world.Time().fixedTime > restSince) return;
        }
        restCapHit = true;
    }

    // What the scissor of the `press`th press has done by now.
    TapOutcome Outcome(std::size_t press) const {
        const Pressed& pressed = _pressed[press];
        if (!pressed.scissor) return TapOutcome::Cut;
        if (pressed.turnedBack || !pressed.scissor->hasSend) return TapOutcome::TurnedBack;
        return TapOutcome::Stuck;
    }

    std::size_t PressCount() const { return _pressed.size(); }

    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) Step();
    }

    bool Won() const { return checker->ropeCount > 0 && checker->cutCount == checker->ropeCount; }

    // Which ropes are cut and which scissors are gone or stuck: enough to tell board states apart,
    // since a scissor that turns back returns to its saved pose and a wobble changes nothing.
    std::string Key() const {
        std::vector<const Scissor*> present;
        for (const auto& ref : scissors) present.push_back(ref.Get());
        std::vector<const Rope*> strung;
        for (const auto& ref : ropes) strung.push_back(ref.Get());
        return BoardKey(present, strung);
    }

    // FNV-1a over the counts and every active object's name and position rounded to a thousandth.
    std::uint64_t Hash() const {
        std::uint64_t h = 1469598103934665603ull;
        auto mix = [&h](std::uint64_t v) {
            for (int i = 0; i < 8; ++i) {
                h ^= (v >> (8 * i)) & 0xffu;
                h *= 1099511628211ull;
            }
        };
        mix(checker->ropeCount);
        mix(checker->cutCount);
        std::uint64_t objects = 0;
        world.FindObject([&](const engine::SceneObject& object) {
            ++objects;
            for (char c : object.Name()) mix(static_cast<unsigned char>(c));
            const glm::vec3 p = object.GetTransform().Position();
            for (int i = 0; i < 3; ++i) mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(std::lround(p[i] * 1000.0f))));
            return false;
        });
        mix(objects);
        return h;
    }

    double Seconds() const { return _frames * static_cast<double>(kFrame); }

    engine::World world;
    WinChecker* checker = nullptr;
    std::vector<engine::Ref<Scissor>> scissors;  // in load order; empty once gone
    std::vector<std::string> names;
    std::vector<engine::Ref<Rope>> ropes;
    std::vector<engine::Ref<Puncher>> punchers;
    bool ok = false;
    std::string error;
    bool restCapHit = false;

private:
    void Step() {
        world.Step(kFrame);
        ++_frames;
        for (Pressed& pressed : _pressed)
            if (Scissor* s = pressed.scissor.Get(); s && s->hasSend && s->OnWrongHitPhase()) pressed.turnedBack = true;
    }

    bool AtRest() const {
        BoardPieces present;
        for (const auto& ref : scissors)
            if (const Scissor* s = ref.Get()) present.scissors.push_back(s);
        for (const auto& ref : ropes)
            if (const Rope* r = ref.Get()) present.ropes.push_back(r);
        for (const auto& ref : punchers)
            if (const Puncher* p = ref.Get()) present.punchers.push_back(p);
        return BoardAtRest(present);
    }

    SolveOptions _options;
    long _frames = 0;
    std::vector<Pressed> _pressed;  // in the order of the presses
};

struct Node {
    std::vector<int> prefix;
    std::string key;            // which ropes are cut and which scissors are gone or stuck
    bool won = false;
    std::vector<int> tappable;  // scissors a player could tap in this state
    bool truncated = false;     // some next state was dropped by the state bound
    std::vector<int> next;      // states reached by one more tap (indices into the node list)
    std::vector<int> nextTap;   // the scissor tapped for each of them
};

}  // namespace

WinChecker* SetUpLevelWorld(engine::World& world) {
    world.AddSystem<engine::PhysicsWorld>();
    world.AddSystem<engine::TweenSystem>();
    world.AddSystem<engine::AudioSystem>();  // silent: the pieces' sounds play to nobody
    return world.CreateObject("WinChecker")->AddComponent<WinChecker>();
}

bool BoardAtRest(const BoardPieces& pieces) {
    for (const Scissor* s : pieces.scissors) {
        if (s->moveTween.IsActive() || s->rotateTween.IsActive() || s->OnWrongHitPhase()) return false;
        if (s->hasSend && !CollidersOn(*s)) return false;  // closing after a cut, until destroyed
    }
    for (const Rope* rope : pieces.ropes)
        if (rope->IsCompleted()) return false;  // falling away, until destroyed
    for (const Puncher* puncher : pieces.punchers)
        if (puncher->Punching()) return false;
    return true;
}

bool BoardAtRest(engine::World& world) {
    BoardPieces pieces;
    for (const Scissor* s : world.FindObjectsOfType<Scissor>()) pieces.scissors.push_back(s);
    for (const Rope* r : world.FindObjectsOfType<Rope>()) pieces.ropes.push_back(r);
    for (const Puncher* p : world.FindObjectsOfType<Puncher>()) pieces.punchers.push_back(p);
    return BoardAtRest(pieces);
}

nlohmann::json ReadLevelDocument(const std::string& templateNameOrPath, std::string* error) {
    std::filesystem::path path = templateNameOrPath;
    if (path.extension() != ".json" || !std::filesystem::exists(path)) {
        std::filesystem::path named = engine::Resources::TemplatePath(templateNameOrPath);
        if (!named.empty()) path = named;
    }
    if (!std::filesystem::is_regular_file(path)) {
        if (error) *error = templateNameOrPath + ": no such template or file";
        return nullptr;
    }
    // The document the live game loads the level from too: the file is read once per process.
    engine::DocumentLookup lookup = engine::DocumentCache::Get(path);
    if (!lookup.Ok()) {
        if (error) *error = lookup.error;
        return nullptr;
    }
    return *lookup.document;
}

LevelReplay ReplayTaps(const nlohmann::json& document, const std::string& file, const std::vector<std::string>& taps,
                       const SolveOptions& options) {
    LevelReplay result;
    QuietLog quiet;
    Session session(document, file, options);
    if (!session.ok) {
        result.error = session.error;
        return result;
    }
    const bool paced = options.tapInterval > 0.0f;
    std::vector<int> presses;  // per tap: its index among the presses, or -1 when ignored
    for (std::size_t i = 0; i < taps.size(); ++i) {
        // Paced taps come one after another at a player's pace, whatever the board is doing.
        if (paced && i > 0) session.Run(options.tapInterval);
        // A name stands for the first scissor of that name a player could still tap.
        int index = -1;
        for (int s = 0; s < static_cast<int>(session.names.size()) && index < 0; ++s)
            if (session.names[s] == taps[i] && session.Tappable(s)) index = s;
        if (!paced) {
            result.outcomes.push_back(index < 0 ? TapOutcome::Ignored : session.Tap(index));
            continue;
        }
        const int press = static_cast<int>(session.PressCount());
        presses.push_back(index >= 0 && session.Press(index) ? press : -1);
    }
    if (paced) {
        session.WaitForRest();
        for (int press : presses) result.outcomes.push_back(press < 0 ? TapOutcome::Ignored : session.Outcome(press));
    }
    result.ok = true;
    result.won = session.Won();
    result.ropeCount = session.checker->ropeCount;
    result.cutCount = session.checker->cutCount;
    result.restCapHit = session.restCapHit;
    result.hash = session.Hash();
    result.simulatedSeconds = session.Seconds();
    return result;
}

LevelSolution SolveLevel(const std::string& templateName, const SolveOptions& options) {
    LevelSolution solution;
    nlohmann::json document = ReadLevelDocument(templateName, &solution.error);
    if (document.is_null()) return solution;
    return SolveLevel(document, templateName, options);
}

namespace {

// The search over a level's states, breadth first over distinct states, so the first won
// state found is reached in the fewest taps. Sessions standing in a state not yet expanded
// are kept by state (a bounded few): the one that found the state goes on from it, so its
// taps are not played again from the start.
class StateSearch {
public:
    StateSearch(const nlohmann::json& document, const std::string& file, const SolveOptions& options,
                LevelSolution& solution)
        : _document(document), _file(file), _options(options), _solution(solution) {}

    // Plays the level's start; false, with the error in the solution, when it does not load.
    bool Start() {
        auto start = std::make_unique<Session>(_document, _file, _options);
        if (!start->ok) {
            _solution.error = start->error;
            _solution.simulatedSeconds += start->Seconds();
            return false;
        }
        _names = start->names;
        _nodes.push_back({{}, start->Key(), start->Won(), start->TappableIndices(), false, {}, {}});
        _seen.emplace(start->Key(), 0);
        _solution.firstTaps = static_cast<int>(_nodes[0].tappable.size());
        _standing.emplace(0, std::move(start));
        _queue.push_back(0);
        return true;
    }

    void Run() {
        while (!_queue.empty()) {
            const int current = _queue.front();
            _queue.pop_front();
            if (!_nodes[current].won) Expand(current);
        }
        for (auto& [state, kept] : _standing) Retire(kept);
        _solution.states = static_cast<int>(_nodes.size());
    }

    // What the states say of the level: its fewest taps and an order that reaches a dead end.
    void Summarise() const {
        const std::vector<char> canWin = CanWin();
        // Nodes were added in breadth-first order, so the first match is the shallowest.
        for (const Node& node : _nodes)
            if (node.won) {
                _solution.winnable = true;
                _solution.fewestTaps = static_cast<int>(node.prefix.size());
                _solution.fewestOrder = NamesOf(node.prefix);
                break;
            }
        // A dead end is reached by some order of taps, so the start itself is not one.
        for (std::size_t i = 1; i < _nodes.size(); ++i)
            if (!canWin[i]) {
                _solution.hasDeadEnd = true;
                _solution.deadEndOrder = NamesOf(_nodes[i].prefix);
                break;
            }
    }

    // The states reached, in breadth-first order, and the names of the level's scissors.
    const std::vector<Node>& Nodes() const { return _nodes; }
    const std::vector<std::string>& Names() const { return _names; }

private:
    // Tries every tap a player could make in the state, from a session standing in it.
    void Expand(int current) {
        std::unique_ptr<Session> session;
        if (auto kept = _standing.find(current); kept != _standing.end()) {
            session = std::move(kept->second);
            _standing.erase(kept);
        }
        bool spent = false;  // the session has tapped since it stood in this state
        const std::vector<int> candidates = _nodes[current].tappable;
        for (const int index : candidates) {
            bool capBefore = false;
            TapOutcome outcome{};
            for (;;) {
                if (!session) {
                    session = std::make_unique<Session>(_document, _file, _options);
                    for (int tap : _nodes[current].prefix) session->Tap(tap);
                    spent = false;
                }
                capBefore = session->restCapHit;
                outcome = session->Tap(index);
                // Not tappable after the taps before it in this session: ask a fresh one.
                if (outcome != TapOutcome::Ignored || !spent) break;
                Retire(session);
            }
            spent = true;
            if (current == 0 && (outcome == TapOutcome::TurnedBack || outcome == TapOutcome::Stuck))
                ++_solution.wrongFirstTaps;
            Reached(current, index, session, session->restCapHit == capBefore);
        }
        Retire(session);
    }

    // Takes in the state the session reached by tapping index in state current.
    void Reached(int current, int index, std::unique_ptr<Session>& session, bool settled) {
        const std::string key = session->Key();
        if (key == _nodes[current].key) {
            // Turned back: the board is in this state again, and the next tap is tried from it.
            if (!settled) Retire(session);
            return;
        }
        int target = 0;
        if (auto found = _seen.find(key); found != _seen.end()) {
            target = found->second;
            Retire(session);
        } else {
            if (static_cast<int>(_nodes.size()) >= _options.maxStates) {
                _solution.complete = false;
                _nodes[current].truncated = true;
                Retire(session);
                return;
            }
            target = static_cast<int>(_nodes.size());
            _seen.emplace(key, target);
            std::vector<int> prefix = _nodes[current].prefix;
            prefix.push_back(index);
            _nodes.push_back({std::move(prefix), key, session->Won(), session->TappableIndices(), false, {}, {}});
            _queue.push_back(target);
            if (settled && !_nodes[target].won && _standing.size() < kStandingSessions)
                _standing.emplace(target, std::move(session));
            else
                Retire(session);
        }
        _nodes[current].next.push_back(target);
        _nodes[current].nextTap.push_back(index);
    }

    void Retire(std::unique_ptr<Session>& session) {
        if (!session) return;
        _solution.simulatedSeconds += session->Seconds();
        _solution.restCapHit |= session->restCapHit;
        session.reset();
    }

    // A state can be won when it is won or leads to one that can; the rest are dead ends.
    // A state whose next states were cut off by the bound is given the benefit of the doubt.
    std::vector<char> CanWin() const {
        std::vector<char> canWin(_nodes.size(), 0);
        for (std::size_t i = 0; i < _nodes.size(); ++i) canWin[i] = _nodes[i].won || _nodes[i].truncated;
        for (bool changed = true; changed;) {
            changed = false;
            for (std::size_t i = 0; i < _nodes.size(); ++i) {
                if (canWin[i]) continue;
                for (int n : _nodes[i].next)
                    if (canWin[n]) {
                        canWin[i] = 1;
                        changed = true;
                        break;
                    }
            }
        }
        return canWin;
    }

    std::vector<std::string> NamesOf(const std::vector<int>& prefix) const {
        std::vector<std::string> out;
        for (int i : prefix) out.push_back(_names[i]);
        return out;
    }

    const nlohmann::json& _document;
    const std::string& _file;
    const SolveOptions& _options;
    LevelSolution& _solution;
    std::vector<Node> _nodes;
    std::unordered_map<std::string, int> _seen;
    std::vector<std::string> _names;
    std::deque<int> _queue;
    std::unordered_map<int, std::unique_ptr<Session>> _standing;
};

}  // namespace

LevelSolution SolveLevel(const nlohmann::json& document, const std::string& file, const SolveOptions& options) {
    LevelSolution solution;
    QuietLog quiet;
    StateSearch search(document, file, options, solution);
    if (!search.Start()) return solution;
    solution.ok = true;
    search.Run();
    search.Summarise();
    return solution;
}

std::string BoardKey(const std::vector<const Scissor*>& scissors, const std::vector<const Rope*>& ropes) {
    std::string key;
    for (const Rope* rope : ropes) key += (!rope || rope->IsCompleted()) ? 'x' : '-';
    key += '|';
    for (const Scissor* s : scissors) key += !s ? 'x' : (s->hasSend ? 's' : '-');
    return key;
}

WinningTaps NextTapsToWin(const nlohmann::json& document, const std::string& file, const SolveOptions& options) {
    WinningTaps taps;
    LevelSolution solution;
    QuietLog quiet;
    StateSearch search(document, file, options, solution);
    taps.ok = search.Start();
    taps.error = solution.error;
    if (!taps.ok) return taps;
    search.Run();
    taps.names = search.Names();
    const std::vector<Node>& nodes = search.Nodes();
    // Taps still to make from each state to a win, relaxed until nothing changes (a few hundred
    // states at most); a state that reaches no win keeps -1 and gets no entry.
    std::vector<int> toWin(nodes.size(), -1);
    std::vector<int> best(nodes.size(), -1);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].won) toWin[i] = 0;
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].won) continue;
            for (std::size_t e = 0; e < nodes[i].next.size(); ++e) {
                const int after = toWin[nodes[i].next[e]];
                if (after < 0 || (toWin[i] >= 0 && after + 1 >= toWin[i])) continue;
                toWin[i] = after + 1;
                best[i] = nodes[i].nextTap[e];
                changed = true;
            }
        }
    }
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (best[i] >= 0) taps.next.emplace(nodes[i].key, best[i]);
    return taps;
}
