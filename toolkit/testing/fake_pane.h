// A document pane for tests of the split container and of the controls that read pane colours:
// it writes down, in a log, what is asked of it and of the text it shows ("pane1 mode 2",
// "pane1 text clear selection"), and draws nothing of its own.
#pragma once

#include <string>
#include <vector>

#include "toolkit/screen/pane_widget.h"

namespace kel {

class FakePane final : public PaneWidget {
public:
    FakePane(ToolkitApp& app, std::string name, std::vector<std::string>& log);

    PaneText* Text() override { return showsText ? &text_ : nullptr; }
    Widget* VerticalBar() override { return verticalBar; }
    void SetScrollBarMode(int mode) override;
    void SetScrollBarSide(int side) override;
    bool OnPenDown(int x, int y) override;
    void Draw(ToolkitApp& app) override;

    bool showsText = true;
    bool showsMap = false;
    bool handlesPen = true;
    Widget* verticalBar = nullptr;
    int scrollBarMode = -1;
    int scrollBarSide = -1;

private:
    class FakeText final : public PaneText {
    public:
        explicit FakeText(FakePane& pane) : pane_(pane) {}
        bool ShowsMapModule() const override { return pane_.showsMap; }
        void ClearSelection() override { pane_.Log("text clear selection"); }
        void SetFirstPage() override { pane_.Log("text first page"); }
        void ReleasePictures() override { pane_.Log("text release pictures"); }

    private:
        FakePane& pane_;
    };

    void Log(const std::string& what) { log_.push_back(name_ + " " + what); }

    std::string name_;
    std::vector<std::string>& log_;
    FakeText text_{*this};
};

}  // namespace kel
