#pragma once

// The group selection dialogs of the people frame: TfrmIndivSelect and its kinds for a person's
// families, descendants and ancestors, and for everyone of a surname or a similar-sounding one.
// Each sets (select mode) or clears (unselect mode) the SelectionTag of the people it reaches
// when it closes with OK; Cancel changes no flag, except that the surname dialog keeps which
// similar surnames were ticked in the surnames' own flags, which it clears each time it shows.

#include <QDialog>

#include <memory>
#include <optional>
#include <vector>

#include "atlas/core/selection/surname_matches.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;

namespace orvane::genealogy {
class TGenDatabase;
class TGenFamily;
class TGenIndiv;
}  // namespace orvane::genealogy

namespace orvane::atlas {

class TfrmIndivSelect : public QDialog {
    Q_OBJECT

public:
    explicit TfrmIndivSelect(QWidget* parent = nullptr);

    // The atlas's genealogy (not owned); set by the caller before the dialog runs.
    genealogy::TGenDatabase* Database = nullptr;

    bool SelectMode() const { return selectMode_; }
    genealogy::TGenIndiv* Individual() const { return individual_; }
    QLabel& NameLabel() const { return *lblName_; }
    QGroupBox& WhatBox() const { return *grpWhat_; }

    // Towards unselect, "Select" and " select" become "Unselect" and " unselect" in the caption
    // and in the labels and group boxes directly on the dialog (not inside the group boxes); back
    // towards select the reverse.
    void SetSelectMode(bool mode);
    // The person the dialog starts from; the name label shows "Name : " and the name.
    void SetIndividual(genealogy::TGenIndiv* person);
    // The person's flag := the mode (nothing for null).
    void MarkIndividual(genealogy::TGenIndiv* person) const;

    // OK: Apply, then close.
    void accept() override;

protected:
    // The marks of OK; the base marks nothing.
    virtual void Apply() {}
    // Where a kind puts its controls: inside the " What ..." group box.
    QVBoxLayout& WhatLayout() const { return *whatLayout_; }
    // A further group box below the first, directly on the dialog.
    QGroupBox* AddGroupBox(const QString& title);

private:
    bool selectMode_ = true;
    genealogy::TGenIndiv* individual_ = nullptr;
    QLabel* lblName_;
    QGroupBox* grpWhat_;
    QVBoxLayout* whatLayout_;
    QVBoxLayout* boxes_;
};

class TfrmIndivSelectFamily : public TfrmIndivSelect {
    Q_OBJECT

public:
    explicit TfrmIndivSelectFamily(QWidget* parent = nullptr);
    QListWidget& Families() const { return *lstFamilies_; }

protected:
    // The person's families, every one ticked.
    void showEvent(QShowEvent* event) override;
    void Apply() override;

private:
    QListWidget* lstFamilies_;
    std::vector<genealogy::TGenFamily*> families_;
};

class TfrmIndivSelectDescendants : public TfrmIndivSelect {
    Q_OBJECT

public:
    explicit TfrmIndivSelectDescendants(QWidget* parent = nullptr);

    QRadioButton& AllGenerations() const { return *radAll_; }
    QRadioButton& FirstGenerations() const { return *radFirst_; }
    QSpinBox& Generations() const { return *txtGenerations_; }
    QCheckBox& IncludeSpouses() const { return *chkSpouses_; }

protected:
    TfrmIndivSelectDescendants(QWidget* parent, const char* caption, const char* question, const char* all,
                               const char* first, const char* spouses);
    void Apply() override;
    // Marks the relatives of `person` within `generations` (kAllGenerations for all).
    virtual void SelectRelatives(genealogy::TGenIndiv* person, int generations);
    QGroupBox& OptionsBox() const { return *grpOptions_; }

private:
    QRadioButton* radAll_;
    QRadioButton* radFirst_;
    QSpinBox* txtGenerations_;
    QGroupBox* grpOptions_;
    QCheckBox* chkSpouses_;
};

class TfrmIndivSelectAncestors : public TfrmIndivSelectDescendants {
    Q_OBJECT

public:
    explicit TfrmIndivSelectAncestors(QWidget* parent = nullptr);
    QCheckBox& IncludeSiblings() const { return *chkSiblings_; }

protected:
    void SelectRelatives(genealogy::TGenIndiv* person, int generations) override;

private:
    QCheckBox* chkSiblings_;
};

class TfrmIndivSelectSurname : public TfrmIndivSelect {
    Q_OBJECT

public:
    explicit TfrmIndivSelectSurname(QWidget* parent = nullptr);

    QLineEdit& SurnameEdit() const { return *txtSurname_; }
    QListWidget& Surnames() const { return *lstSurnames_; }
    // The surnames equal to the text, which OK takes without their being listed.
    const std::vector<genealogy::TGenSurname*>& ExactSurnames() const { return matches_.Exact; }

protected:
    // Clears the surnames' flags; the person's surname as the text.
    void showEvent(QShowEvent* event) override;
    void Apply() override;

private:
    void SurnameChanged(const QString& text);
    void SurnameTicked(QListWidgetItem* item);

    QLineEdit* txtSurname_;
    QListWidget* lstSurnames_;
    // Keys of the atlas's surnames, made on the first keystroke.
    std::optional<TSurnameMatcher> matcher_;
    TSurnameMatches matches_;
};

}  // namespace orvane::atlas
