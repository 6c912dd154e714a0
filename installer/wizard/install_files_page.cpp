/*
 * Shows a ProductTree as a tree of check boxes and passes the user's clicks to it. The model
 * decides: a click is written to it first, then Refresh copies every check and label back to the
 * widgets. items_ links each widget item to its model item, and refreshing_ keeps the page's own
 * changes from being taken for clicks. OnInitDialog builds the model, so it must run before
 * validatePage, which uses the model without a check.
 */
#include "installer/wizard/install_files_page.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "installer/desktop/installer_strings.h"
#include "installer/wizard/pictures.h"
#include "platform/code_page.h"

namespace kel::installer {

// Any answer other than OK counts as a refusal.
bool CRequiredFileDialog(const InstallerContext& context) {
    return context.boxes.Show(
               platform::CharToWide(kRequiredFileText), platform::CharToWide(kRequiredFileCaption),
               platform::MessageBoxButtons::kOkCancel) == platform::MessageBoxAnswer::kOk;
}

CInstallFilesPage::CInstallFilesPage(InstallerContext& context, CDevice& device)
    : InstallerPage(context, kBannerPicture), device_(device) {
    auto* text = new QLabel(QStringLiteral("Select the Bible software you would like to install "
                                           "on your handheld device"),
                            this);
    text->setWordWrap(true);
    Content()->addWidget(text);
    tree_ = new QTreeWidget(this);
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(true);
    // The check boxes act; the selection does not change.
    tree_->setSelectionMode(QAbstractItemView::NoSelection);
    tree_->setIconSize(QSize(16, 16));
    tree_->setExpandsOnDoubleClick(false);
    Content()->addWidget(tree_, 1);
    auto* totals = new QHBoxLayout;
    totalLabel_ = new QLabel(QStringLiteral("Total Memory Needed:"), this);
    totalText_ = new QLabel(this);
    totalLabel_->hide();
    totalText_->hide();
    totals->addWidget(totalLabel_);
    totals->addWidget(totalText_);
    totals->addStretch(1);
    Content()->addLayout(totals);
    timer_.setInterval(kTotalsMs);
    connect(&timer_, &QTimer::timeout, this, [this] { UpdateTotals(); });
    // The first touch of the tree (a press on a box or an item, an attempt to select) starts
    // the totals' timer.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { StartTotalsTimer(); });
    connect(tree_, &QTreeWidget::itemPressed, this, [this] { StartTotalsTimer(); });
    connect(tree_, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item) { BoxChanged(item); });
}

void CInstallFilesPage::OnInitDialog() {
    QPalette palette = tree_->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    tree_->setPalette(palette);
    const bool informationRead = device_.InformationRead();
    // Without the handheld's properties the total stays hidden and the model is given null in
    // their place.
    if (informationRead) {
        totalLabel_->show();
        totalText_->show();
    }
    model_ =
        std::make_unique<ProductTree>(device_.EntryList(), Context().currentDeviceType,
                                      informationRead ? &device_.DeviceInformation() : nullptr);
    // Filling the items emits itemChanged, which BoxChanged must ignore until the tree is
    // complete.
    refreshing_ = true;
    for (const auto& item : model_->Items()) {
        AddItems(*item, nullptr);
    }
    refreshing_ = false;
    tree_->expandAll();
    UpdateTotals();
    SetDevicePicture(DevicePicture(device_.Type()));
}

// Adds an item and then, by recursion, its children beneath it; a null parent makes a top-level
// item.
void CInstallFilesPage::AddItems(const ProductTree::Item& item, QTreeWidgetItem* parent) {
    auto* widgetItem = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    widgetItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    widgetItem->setText(0, QtText(item.label));
    widgetItem->setCheckState(0, item.checked ? Qt::Checked : Qt::Unchecked);
    // The cast drops the const of the model's item list because BoxChanged writes the check into
    // the item. The pointers refer to objects owned by model_, so replacing the model makes the
    // entries stale.
    items_[widgetItem] = const_cast<ProductTree::Item*>(&item);
    for (const auto& child : item.children) {
        AddItems(*child, widgetItem);
    }
}

// An unknown path, or a call before the model exists, makes wanted null. No entry of items_ holds
// null, so the search then ends with a null result.
QTreeWidgetItem* CInstallFilesPage::ItemAt(std::string_view path) const {
    const ProductTree::Item* wanted = model_ ? model_->Find(path) : nullptr;
    for (const auto& [widgetItem, item] : items_) {
        if (item == wanted) {
            return widgetItem;
        }
    }
    return nullptr;
}

// itemChanged also fires for changes of text, so the box is compared with the model to find a real
// click. Unchecking a checked item gives false against true: the model takes false, BoxClicked
// applies its rules and may ask the question, and Refresh shows the outcome, including on other
// boxes.
void CInstallFilesPage::BoxChanged(QTreeWidgetItem* widgetItem) {
    const auto it = items_.find(widgetItem);
    if (refreshing_ || it == items_.end()) {
        return;
    }
    ProductTree::Item& item = *it->second;
    const bool checked = widgetItem->checkState(0) == Qt::Checked;
    if (checked == item.checked) {
        return;  // not the box that changed
    }
    item.checked = checked;
    model_->BoxClicked(item, [this] { return CRequiredFileDialog(Context()); });
    Refresh();
    StartTotalsTimer();
}

void CInstallFilesPage::StartTotalsTimer() {
    // Starting a running QTimer begins its interval again, so without this test presses less than
    // 500 ms apart would keep putting the update off.
    if (!timer_.isActive()) {
        timer_.start();
    }
}

void CInstallFilesPage::Refresh() {
    // Setting checks and texts emits itemChanged for items already in items_; without the flag
    // these would re-enter BoxChanged halfway through the loop.
    refreshing_ = true;
    for (const auto& [widgetItem, item] : items_) {
        widgetItem->setCheckState(0, item->checked ? Qt::Checked : Qt::Unchecked);
        widgetItem->setText(0, QtText(item->label));
    }
    refreshing_ = false;
}

void CInstallFilesPage::UpdateTotals() {
    if (!model_) {
        return;
    }
    // The model recomputes first, since Refresh and TotalText only read what it has worked out.
    model_->UpdateTotals();
    Refresh();
    totalText_->setText(QtText(model_->TotalText()));
}

void CInstallFilesPage::OnSetActive() {
    Sheet()->SetWizardButtons(WizardButtons::NextWithoutBack());
}

bool CInstallFilesPage::validatePage() {
    // Hands the checks over from the tree and returns how many were selected; at zero the page
    // stays open with a message.
    const int selected = model_->ApplySelection(Context().log);
    if (Context().settings.simulationMode) {
        Context().Show(kSimulationMessage);
    }
    if (selected == 0) {
        Context().log.ShowInstallMessage(InstallerString(kIdsNoFileChosen));
        return false;
    }
    return true;
}

}  // namespace kel::installer
