/*
 * Adapts the host's split container to the engine's pane container interface by passing calls on
 * and converting between pane types. The factory finds the split container through the
 * application's services and wraps it; the wrapper holds references and owns no panes itself.
 */
#include "core/engine/split_pane_container.h"

#include "core/engine/document_pane.h"
#include "core/engine/reader_engine.h"
#include "toolkit/host/host_services.h"
#include "toolkit/screen/split_container.h"

namespace kel {

SplitPaneContainer::SplitPaneContainer(ReaderEngine& engine, SplitContainer& panes)
    : engine_(engine), panes_(panes) {}

Widget& SplitPaneContainer::AsWidget() { return panes_; }

DocumentPaneView* SplitPaneContainer::AddPane(DocumentPaneView*) {
    // The split container keeps its panes in the order of their tops, which the engine's
    // layout gives them: where a pane is listed does not matter.
    auto made = std::make_unique<DocumentPane>(engine_);
    // Taken before ownership moves into the split container, since the unique pointer is empty
    // afterwards.
    DocumentPane* pane = made.get();
    pane->SetVisible(false, 0);
    pane->AddListener(&engine_);
    if (panes_.AddPane(std::move(made)) == nullptr) {
        return nullptr;
    }
    return pane;
}

void SplitPaneContainer::RemovePane(DocumentPaneView* pane) {
    // A null pane or one of another class fails the cast and is ignored.
    if (auto* document = dynamic_cast<DocumentPane*>(pane)) {
        panes_.RemovePane(document);
    }
}

DocumentPaneView* SplitPaneContainer::ActivePane() {
    return dynamic_cast<DocumentPane*>(panes_.GetActivePane());
}

void SplitPaneContainer::SetActivePane(DocumentPaneView* pane) {
    // A pane that is not a DocumentPane arrives as null here, unlike in RemovePane, where the call
    // is dropped.
    panes_.SetActivePane(dynamic_cast<DocumentPane*>(pane));
}

void SplitPaneContainer::SetScrollBarMode(int mode) { panes_.SetScrollBarMode(mode); }

void SplitPaneContainer::SetScrollBarSide(int side) { panes_.SetScrollBarSide(side); }

std::unique_ptr<PaneContainer> SplitPaneFactory::MakeContainer(Widget& root) {
    HostServices* services = root.App().Services();
    SplitContainer* panes = services != nullptr ? services->GetSplitContainer() : nullptr;
    // Missing services and a missing split container both end here, before the root is touched.
    if (panes == nullptr) {
        return nullptr;
    }
    panes->SetParent(&root);
    return std::make_unique<SplitPaneContainer>(engine_, *panes);
}

}  // namespace kel
