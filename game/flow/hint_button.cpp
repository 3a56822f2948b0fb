#include "game/flow/hint_button.hpp"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "game/data/data_manager.hpp"
#include "game/flow/level_loader.hpp"
#include "game/puzzle/level_solver.hpp"

using Halvane::Scripts::Managers::DataManager;

namespace {
// The next taps of each template hinted in this run: the search takes a moment, a lookup none.
const WinningTaps& TapsFor(const std::string& templateName) {
    static std::map<std::string, WinningTaps> solved;
    auto found = solved.find(templateName);
    if (found != solved.end()) return found->second;
    WinningTaps taps;
    nlohmann::json document = ReadLevelDocument(templateName, &taps.error);
    if (!document.is_null()) taps = NextTapsToWin(document, templateName);
    return solved.emplace(templateName, std::move(taps)).first->second;
}
}  // namespace

void HintButton::Awake() {
    if (_priceText) _priceText->SetText(std::to_string(Price));
    if (_message) _message->Object()->SetActive(false);
}

void HintButton::Start() { GatherPieces(); }

void HintButton::GatherPieces() {
    const LevelLoader* loader = GetWorld().FindFirstObjectOfType<LevelLoader>();
    engine::SceneObject* level = loader ? loader->OpenedLevel() : nullptr;
    if (!level) return;
    _template = level->Name();
    if (auto clone = _template.find("(Clone)"); clone != std::string::npos) _template.resize(clone);
    // The order the solver's own load of the template finds them in: the world's, in which a
    // scissor leaves the level for the scene's top as it wakes (the main scene has no pieces).
    for (Scissor* scissor : GetWorld().FindObjectsOfType<Scissor>()) _scissors.emplace_back(scissor);
    for (Rope* rope : GetWorld().FindObjectsOfType<Rope>()) _ropes.emplace_back(rope);
    for (Puncher* puncher : GetWorld().FindObjectsOfType<Puncher>()) _punchers.emplace_back(puncher);
}

void HintButton::Press() {
    if (_waiting) return;
    // The hand shows this board's tap already: a second press buys nothing.
    if (const TutorialGuide* guide = _guide.Get(); guide && guide->Pointed() && Key() == _shownKey) return;
    const DataManager* data = DataManager::Instance();
    if (data->Coins < Price) return Say(kTooFewCoins);
    _waiting = true;
    Update();
}

void HintButton::Update() {
    if (_waiting && BoardAtRest()) {
        _waiting = false;
        Answer();
    }
    TutorialGuide* guide = _guide.Get();
    if (!guide || !guide->Pointed()) return;
    // The hand shows one tap of one board: tapped, or the board changed, it goes.
    if (guide->Pointed()->hasSend || Key() != _shownKey) guide->StopPointing();
}

void HintButton::Answer() {
    const WinningTaps& taps = TapsFor(_template);
    const std::string key = Key();
    auto next = taps.next.find(key);
    Scissor* scissor = nullptr;
    if (next != taps.next.end() && next->second < static_cast<int>(_scissors.size()))
        scissor = _scissors[next->second].Get();
    if (!scissor || !_guide) {
        if (!taps.ok) engine::Log::Warning("hint: " + taps.error, Object());
        return Say(kNoWayOn);
    }
    DataManager* data = DataManager::Instance();
    data->RemoveCoins(Price, true);
    _shownKey = key;
    engine::Log::Trace("hint " + scissor->Object()->Name() + ", " + std::to_string(Price) + " coins");
    _guide->PointAt(*scissor);
}

bool HintButton::BoardAtRest() const {
    BoardPieces pieces;
    for (const auto& ref : _scissors)
        if (const Scissor* s = ref.Get()) pieces.scissors.push_back(s);
    for (const auto& ref : _ropes)
        if (const Rope* r = ref.Get()) pieces.ropes.push_back(r);
    for (const auto& ref : _punchers)
        if (const Puncher* p = ref.Get()) pieces.punchers.push_back(p);
    return ::BoardAtRest(pieces);
}

std::string HintButton::Key() const {
    std::vector<const Scissor*> scissors;
    for (const auto& ref : _scissors) scissors.push_back(ref.Get());
    std::vector<const Rope*> ropes;
    for (const auto& ref : _ropes) ropes.push_back(ref.Get());
    return BoardKey(scissors, ropes);
}

void HintButton::Say(const std::string& message) {
    engine::Log::Trace("hint refused: " + message);
    if (!_message) return;
    _message->SetText(message);
    _message->Object()->SetActive(true);
    CancelInvokes();
    Invoke([this] {
        if (_message) _message->Object()->SetActive(false);
    }, kMessageSeconds);
}
