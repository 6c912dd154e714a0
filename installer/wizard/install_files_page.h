// The product page of a device's install wizard: the device's entries as a tree of check boxes
// with their sizes and the total of what is checked. The rules live in the ProductTree; the page
// shows it and hands it the clicks.
#pragma once

#include <QTimer>
#include <map>
#include <memory>

#include "installer/install/product_tree.h"
#include "installer/wizard/device.h"
#include "installer/wizard/installer_sheet.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace kel::installer {

inline constexpr char kRequiredFileText[] = "This file is required for installation";
inline constexpr char kRequiredFileCaption[] = "Tamarwick Bible Software Installation";

// The question before a required entry is left out (OK and Cancel); true for OK.
bool CRequiredFileDialog(const InstallerContext& context);

class CInstallFilesPage : public InstallerPage {
public:
    // How often the totals are recomputed once the tree has been touched.
    static constexpr int kTotalsMs = 500;

    CInstallFilesPage(InstallerContext& context, CDevice& device);

    void OnInitDialog() override;
    void OnSetActive() override;
    bool validatePage() override;

    // Recomputes the total and the headings' labels (the timer does it too).
    void UpdateTotals();

    QTreeWidget* Tree() const { return tree_; }
    QLabel* TotalLabel() const { return totalLabel_; }
    QLabel* TotalText() const { return totalText_; }
    ProductTree* Model() const { return model_.get(); }
    // The tree item of a path ("2/1"), or null.
    QTreeWidgetItem* ItemAt(std::string_view path) const;

private:
    void AddItems(const ProductTree::Item& item, QTreeWidgetItem* parent);
    void BoxChanged(QTreeWidgetItem* item);
    // Shows the model's checks and labels.
    void Refresh();
    void StartTotalsTimer();

    CDevice& device_;
    QTreeWidget* tree_;
    QLabel* totalLabel_;
    QLabel* totalText_;
    QTimer timer_;
    std::unique_ptr<ProductTree> model_;
    std::map<QTreeWidgetItem*, ProductTree::Item*> items_;
    bool refreshing_ = false;
};

}  // namespace kel::installer
