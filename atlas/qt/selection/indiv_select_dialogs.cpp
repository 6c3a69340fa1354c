/*
 * Builds the people frame's group selection dialogs. The base lays out a name label, a " What ..."
 * group box for each kind's controls, any further group boxes, and OK/Cancel. OK calls the virtual
 * Apply and then closes; each kind's Apply marks people through MarkIndividual or the selection
 * helpers with SelectMode. The caller sets Database, SetIndividual and SetSelectMode before
 * running the dialog, and the family and surname kinds fill their lists in showEvent from that
 * state.
 */
#include "atlas/qt/selection/indiv_select_dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "atlas/core/selection/family_choices.h"
#include "atlas/core/selection/relative_walks.h"
#include "atlas/core/selection/selection_rules.h"
#include "atlas/qt/util/qt_text.h"
#include "genealogy/gen_database.h"

namespace orvane::atlas {

using genealogy::TGenIndiv;

namespace {

QString Rewritten(const QString& text, bool select)
{
    // The rewriting itself is done by RewriteSelectMode on a std::string copy of the text.
    return ToQString(RewriteSelectMode(text.toStdString(), select));
}

}  // namespace

// ---- the base -----------------------------------------------------------------------------------

TfrmIndivSelect::TfrmIndivSelect(QWidget* parent)
    : QDialog(parent), lblName_(new QLabel(this)), grpWhat_(new QGroupBox(QStringLiteral(" What do you want to select ?"), this)),
      whatLayout_(new QVBoxLayout(grpWhat_)), boxes_(new QVBoxLayout)
{
    // Each kind sets its own caption afterwards; SetSelectMode rewrites whatever caption is there
    // by then.
    setWindowTitle(QStringLiteral("Select"));
    lblName_->setObjectName(QStringLiteral("lblName"));
    grpWhat_->setObjectName(QStringLiteral("grpWhat"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblName_);
    // boxes_ holds the What box first; AddGroupBox appends after it, so extra boxes appear below
    // it and above the buttons.
    boxes_->addWidget(grpWhat_);
    layout->addLayout(boxes_, 1);
    layout->addWidget(buttons);
}

QGroupBox* TfrmIndivSelect::AddGroupBox(const QString& title)
{
    // Parented on the dialog, so the box is a direct child and SetSelectMode rewrites its title.
    auto* box = new QGroupBox(title, this);
    boxes_->addWidget(box);
    return box;
}

void TfrmIndivSelect::SetSelectMode(bool mode)
{
    // An unchanged mode leaves the texts alone, so a call repeated with the same mode does
    // nothing.
    if (mode == selectMode_)
        return;
    selectMode_ = mode;
    setWindowTitle(Rewritten(windowTitle(), mode));
    // Direct children only: labels inside group boxes, such as the generations label, keep their
    // text. The name label is a direct child and is included.
    for (QLabel* label : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        label->setText(Rewritten(label->text(), mode));
    for (QGroupBox* box : findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly))
        box->setTitle(Rewritten(box->title(), mode));
}

void TfrmIndivSelect::SetIndividual(TGenIndiv* person)
{
    if (person == individual_)
        return;
    individual_ = person;
    // Given names, a space, then the surname; null clears the label.
    lblName_->setText(person ? ToQString("Name : " + person->GetGivenNames() + " " + person->GetSurnameText())
                             : QString());
}

void TfrmIndivSelect::MarkIndividual(TGenIndiv* person) const
{
    // Select mode sets the flag to true and unselect mode sets it to false; null people are
    // skipped, which covers families without a husband or wife.
    if (person)
        person->SelectionTag = selectMode_;
}

void TfrmIndivSelect::accept()
{
    // If Apply throws, the exception leaves before QDialog::accept, so the dialog stays open.
    Apply();
    QDialog::accept();
}

// ---- families -----------------------------------------------------------------------------------

TfrmIndivSelectFamily::TfrmIndivSelectFamily(QWidget* parent)
    : TfrmIndivSelect(parent), lstFamilies_(new QListWidget(&WhatBox()))
{
    setWindowTitle(QStringLiteral("Select Family"));
    WhatBox().setTitle(QStringLiteral(" What families do you want to select? "));
    lstFamilies_->setObjectName(QStringLiteral("lstFamilies"));
    WhatLayout().addWidget(lstFamilies_);
    resize(420, 300);
}

void TfrmIndivSelectFamily::showEvent(QShowEvent* event)
{
    // Without an individual, the list keeps what it showed last time.
    if (Individual()) {
        lstFamilies_->clear();
        // families_[i] pairs with row i of the list; both are rebuilt together here, in the order
        // FamilyChoices gives.
        families_.clear();
        for (const TFamilyChoice& choice : FamilyChoices(*Individual())) {
            auto* item = new QListWidgetItem(ToQString(choice.Text), lstFamilies_);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
            families_.push_back(choice.Family);
        }
    }
    TfrmIndivSelect::showEvent(event);
}

void TfrmIndivSelectFamily::Apply()
{
    for (int row = 0; row < lstFamilies_->count(); ++row) {
        // Unticked families are skipped; each ticked one marks husband, wife and every child.
        if (lstFamilies_->item(row)->checkState() != Qt::Checked)
            continue;
        // The row is used as the index into families_, which relies on the pairing made in
        // showEvent.
        const genealogy::TGenFamily& family = *families_[static_cast<std::size_t>(row)];
        MarkIndividual(family.Husband);
        MarkIndividual(family.Wife);
        for (TGenIndiv* child : family.Children)
            MarkIndividual(child);
    }
}

// ---- descendants and ancestors ----------------------------------------------------------------

TfrmIndivSelectDescendants::TfrmIndivSelectDescendants(QWidget* parent)
    : TfrmIndivSelectDescendants(parent, "Select Descendants", " Which descendants do you want to select? ",
                                 "&All generations of descendants ", "generations of descendants",
                                 "Include &spouses of descendants")
{
}

// The texts are parameters so that ancestors reuse this layout. Members are built in declaration
// order, so grpOptions_ exists before chkSpouses_ is placed in it.
TfrmIndivSelectDescendants::TfrmIndivSelectDescendants(QWidget* parent, const char* caption, const char* question,
                                                       const char* all, const char* first, const char* spouses)
    : TfrmIndivSelect(parent), radAll_(new QRadioButton(QString::fromUtf8(all), &WhatBox())),
      radFirst_(new QRadioButton(QStringLiteral("The &first"), &WhatBox())), txtGenerations_(new QSpinBox(&WhatBox())),
      grpOptions_(AddGroupBox(QStringLiteral(" Options "))),
      chkSpouses_(new QCheckBox(QString::fromUtf8(spouses), grpOptions_))
{
    setWindowTitle(QString::fromUtf8(caption));
    WhatBox().setTitle(QString::fromUtf8(question));
    radAll_->setObjectName(QStringLiteral("radAll"));
    radFirst_->setObjectName(QStringLiteral("radFirst"));
    txtGenerations_->setObjectName(QStringLiteral("txtGenerations"));
    // Generations run from 1 to 999, starting at the first 4.
    txtGenerations_->setRange(1, 999);
    txtGenerations_->setValue(4);
    radFirst_->setChecked(true);
    chkSpouses_->setObjectName(QStringLiteral("chkSpouses"));
    chkSpouses_->setChecked(true);
    // Typing a number means the first N generations.
    connect(txtGenerations_, &QSpinBox::valueChanged, radFirst_, [this] { radFirst_->setChecked(true); });

    WhatLayout().addWidget(radAll_);
    auto* firstRow = new QHBoxLayout;
    firstRow->addWidget(radFirst_);
    firstRow->addWidget(txtGenerations_);
    // This label sits inside the What box, so SetSelectMode does not rewrite it.
    firstRow->addWidget(new QLabel(QString::fromUtf8(first), &WhatBox()));
    firstRow->addStretch();
    WhatLayout().addLayout(firstRow);
    // The ancestors' constructor adds its check box through OptionsBox().layout(), which is this
    // layout.
    auto* options = new QVBoxLayout(grpOptions_);
    options->addWidget(chkSpouses_);
}

void TfrmIndivSelectDescendants::Apply()
{
    // "The first" with 4 in the box gives SelectRelatives(person, 4); "All" passes kAllGenerations
    // and ignores the box.
    SelectRelatives(Individual(), radAll_->isChecked() ? kAllGenerations : txtGenerations_->value());
}

void TfrmIndivSelectDescendants::SelectRelatives(TGenIndiv* person, int generations)
{
    // Descendants within the generation limit, with spouses when ticked, get the flag for the
    // current mode.
    MarkDescendants(person, {generations, chkSpouses_->isChecked()}, SelectMode());
}

// Same controls, with ancestor texts; a siblings option goes below the spouses one.
TfrmIndivSelectAncestors::TfrmIndivSelectAncestors(QWidget* parent)
    : TfrmIndivSelectDescendants(parent, "Select Ancestors", " Which ancestors do you want to select? ",
                                 "&All generations of ancestors", "generations of ancestors",
                                 "Include non-related &spouses of ancestors"),
      chkSiblings_(new QCheckBox(QStringLiteral("Include si&blings of ancestors"), &OptionsBox()))
{
    chkSiblings_->setObjectName(QStringLiteral("chkSiblings"));
    OptionsBox().layout()->addWidget(chkSiblings_);
}

void TfrmIndivSelectAncestors::SelectRelatives(TGenIndiv* person, int generations)
{
    // The spouses box is reached through its accessor because the member is private to the base.
    MarkAncestors(person, {generations, IncludeSpouses().isChecked(), chkSiblings_->isChecked()}, SelectMode());
}

// ---- surnames -----------------------------------------------------------------------------------

TfrmIndivSelectSurname::TfrmIndivSelectSurname(QWidget* parent)
    : TfrmIndivSelect(parent), txtSurname_(new QLineEdit(&WhatBox())), lstSurnames_(new QListWidget(&WhatBox()))
{
    setWindowTitle(QStringLiteral("Select Surname"));
    // Hidden because this kind works from the surname text, not from a person's name.
    NameLabel().hide();
    WhatBox().setTitle(QStringLiteral(" What surname do you want to select? "));
    txtSurname_->setObjectName(QStringLiteral("txtSurname"));
    lstSurnames_->setObjectName(QStringLiteral("lstSurnames"));
    auto* surnameRow = new QHBoxLayout;
    surnameRow->addWidget(new QLabel(QStringLiteral("Surname :"), &WhatBox()));
    surnameRow->addWidget(txtSurname_, 1);
    WhatLayout().addLayout(surnameRow);
    WhatLayout().addWidget(new QLabel(QStringLiteral("Similar surnames (check all that you wish to select):"), &WhatBox()));
    WhatLayout().addWidget(lstSurnames_);
    // textChanged rather than textEdited, so the setText in showEvent also fills the list.
    connect(txtSurname_, &QLineEdit::textChanged, this, &TfrmIndivSelectSurname::SurnameChanged);
    connect(lstSurnames_, &QListWidget::itemChanged, this, &TfrmIndivSelectSurname::SurnameTicked);
    txtSurname_->setFocus();
    resize(400, 340);
}

void TfrmIndivSelectSurname::showEvent(QShowEvent* event)
{
    // Ticks left from an earlier run, including a cancelled one, are cleared on each show.
    if (Database)
        Database->Surnames.ClearTags();
    if (Individual())
        txtSurname_->setText(ToQString(Individual()->GetSurnameText()));
    txtSurname_->setFocus();
    TfrmIndivSelect::showEvent(event);
}

void TfrmIndivSelectSurname::SurnameChanged(const QString& text)
{
    // Setting check states while building would fire itemChanged into SurnameTicked while matches_
    // is half rebuilt.
    const QSignalBlocker quiet(lstSurnames_);
    lstSurnames_->clear();
    // Reset first, so an empty text or a missing database leaves no matches for Apply.
    matches_ = {};
    if (text.isEmpty() || !Database)
        return;
    // Built once, from the surnames the database has at the first non-empty text, and reused for
    // later keystrokes.
    if (!matcher_)
        matcher_.emplace(Database->Surnames);
    matches_ = matcher_->Match(text.toStdString());
    for (genealogy::TGenSurname* surname : matches_.Similar) {
        auto* item = new QListWidgetItem(ToQString(surname->Text), lstSurnames_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The tick shows the surname's own flag, so ticks made earlier in this showing survive
        // retyping.
        item->setCheckState(surname->SelectionTag ? Qt::Checked : Qt::Unchecked);
    }
}

void TfrmIndivSelectSurname::SurnameTicked(QListWidgetItem* item)
{
    const int row = lstSurnames_->row(item);
    // Rows pair with matches_.Similar by index; a row outside it is ignored.
    if (row >= 0 && row < static_cast<int>(matches_.Similar.size()))
        matches_.Similar[static_cast<std::size_t>(row)]->SelectionTag = item->checkState() == Qt::Checked;
}

// Both the exact and the similar matches go to MarkSurnames with the current mode.
void TfrmIndivSelectSurname::Apply() { MarkSurnames(matches_, SelectMode()); }

}  // namespace orvane::atlas
