// RunnerShop and RunnerCell: the wardrobe's page of runners. Its tab (after the
// body parts' tabs, shown through the shop's TabClick with kTabIndex) lists every
// runner of the character list as a cell: its colour, its name, and its price in
// coins until the player has it, "OWNED" after; the runner who runs next is marked.
// A press on a cell the player has makes that runner the one who runs; on one with
// a price, the banked coins buy it when they are enough (taken from the player
// record and saved) and it runs next; when they are not, a short message says so
// and nothing changes. The tab counts the runners the player has.
//
// Trace lines: "runner bought MOSS for 250", "runner chosen MOSS", "runner refused:
// <message>".
//   {"type": "RunnerShop", "Page": "...", "Cells": "...", "CellTemplate": "...:RunnerCell",
//    "TabText": "...", "Message": "..."}
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/type_table.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text_label.hpp"

class RunnerShop;

class RunnerCell : public engine::Component {
public:
    engine::Ref<engine::Image> _picture;        // painted in the runner's colour
    engine::Ref<engine::TextLabel> _name;
    engine::Ref<engine::TextLabel> _price;      // the price, or "OWNED"
    engine::Ref<engine::SceneObject> _coin;     // beside the price, while there is one
    engine::Ref<engine::SceneObject> _focus;    // the mark of the runner who runs next

    // The press: chooses or buys this cell's runner.
    void Choose();

    template <class B> static void Reflect(B& t) {
        t.Field("_picture", &RunnerCell::_picture);
        t.Field("_name", &RunnerCell::_name);
        t.Field("_price", &RunnerCell::_price);
        t.Field("_coin", &RunnerCell::_coin);
        t.Field("_focus", &RunnerCell::_focus);
        t.Operation("Choose", &RunnerCell::Choose);
    }

private:
    friend class RunnerShop;
    engine::Ref<RunnerShop> _shop;
    int _index = 0;
};

class RunnerShop : public engine::Component {
public:
    static constexpr int kTabIndex = -2;
    static constexpr const char* kOwnedText = "OWNED";
    static constexpr const char* kTooFewCoins = "Not enough coins";
    static constexpr float kMessageSeconds = 1.8f;

    engine::Ref<engine::SceneObject> Page;          // the runners' page
    engine::Ref<engine::SceneObject> Cells;         // the row its cells stand in
    engine::Ref<RunnerCell> CellTemplate;
    engine::Ref<engine::TextLabel> TabText;         // "<owned> <#6f89a6>/ <all>"
    engine::Ref<engine::TextLabel> Message;         // the short line when coins are too few

    void Awake() override;
    void OnEnable() override { Refresh(); }
    // Chooses or buys the runner of the list at `index`.
    void Choose(int index);
    // Paints the cells and the tab's count from the character list and the record.
    void Refresh();

    template <class B> static void Reflect(B& t) {
        t.Field("Page", &RunnerShop::Page);
        t.Field("Cells", &RunnerShop::Cells);
        t.Field("CellTemplate", &RunnerShop::CellTemplate);
        t.Field("TabText", &RunnerShop::TabText);
        t.Field("Message", &RunnerShop::Message);
        t.Rule([](const RunnerShop& s) -> engine::RuleBroken {
            if (!s.Page) return {"Page", "names no page"};
            if (!s.Cells) return {"Cells", "names no row for the cells"};
            if (!s.CellTemplate) return {"CellTemplate", "names no cell template"};
            return {};
        });
    }

private:
    // Shows the page for the runners' tab and hides it for any other, painting the tab.
    void ShowPage(bool shown);
    void MakeCells();
    void Say(const std::string& message);

    std::vector<engine::Ref<RunnerCell>> _cells;
};
