#pragma once

// TfrmNewAtlas, "Create New Orvane": the tasks offered after "New Atlas". OK runs the ticked
// tasks in order, the genealogy import first, then the place import; the box of a task that has
// no handler stays disabled.

#include <QDialog>

#include <functional>

class QCheckBox;
class QPushButton;

namespace orvane::atlas {

class TfrmNewAtlas : public QDialog {
    Q_OBJECT

public:
    // The two tasks: the "Import Genealogy" wizard and the place import wizard (either may be
    // empty).
    TfrmNewAtlas(QWidget* parent, std::function<void()> importGenealogy, std::function<void()> importPlaces);

    QCheckBox* Genealogy() const { return chkGenealogy_; }
    QCheckBox* PlaceMarkers() const { return chkPlaceMarkers_; }
    QPushButton* OkButton() const { return ok_; }

    // Runs the ticked tasks, then closes with Accepted.
    void btnOKClick();

private:
    std::function<void()> importGenealogy_;
    std::function<void()> importPlaces_;
    QCheckBox* chkGenealogy_;
    QCheckBox* chkPlaceMarkers_;
    QPushButton* ok_;
};

}  // namespace orvane::atlas
