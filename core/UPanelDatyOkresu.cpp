/*
 * A panel for choosing between a date range and a period. Two radio buttons in one group each
 * enable their own group box, and period mode is chosen at the start. The template combo fills the
 * start and stop dates from today through SzablonDatyGlobal. The action and the button emit Szukaj
 * at once. A template choice or a user date change starts the single-shot TimerSzukaj, which emits
 * Szukaj, so changes within ZwlokaSzukania of each other give one search. m_dzialajZmianyDaty
 * keeps dates set by code from starting that timer.
 */
#include "core/UPanelDatyOkresu.h"

#include "core/UGlobalnyHelper.h"

#include "platform/widgets/ProgramPictures.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>

namespace {

// Date edits in ISO form with a calendar popup.
QDateEdit *poleDaty(QWidget *ARodzic, const char *ANazwa)
{
    auto *d = new QDateEdit(ARodzic);
    d->setObjectName(QString::fromLatin1(ANazwa));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

} // namespace

TPanelDatyOkresu::TPanelDatyOkresu(const QString &APodpisDaty, const QString &APodpisOkresu, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PanelDatyOkresu"));
    auto *tryby = new QHBoxLayout(this);
    tryby->setContentsMargins(0, 0, 0, 0);

    RadioButtonDataWyjazdu = new QRadioButton(this);
    RadioButtonDataWyjazdu->setObjectName(QStringLiteral("RadioButtonDataWyjazdu"));
    RadioButtonOkresWyjazdu = new QRadioButton(this);
    RadioButtonOkresWyjazdu->setObjectName(QStringLiteral("RadioButtonOkresWyjazdu"));
    // A QButtonGroup is exclusive by default, so exactly one mode is checked.
    auto *grupa = new QButtonGroup(this);
    grupa->addButton(RadioButtonDataWyjazdu);
    grupa->addButton(RadioButtonOkresWyjazdu);
    RadioButtonOkresWyjazdu->setChecked(true);

    GroupBoxDataWyjazdu = new QGroupBox(APodpisDaty, this);
    GroupBoxDataWyjazdu->setObjectName(QStringLiteral("GroupBoxDataWyjazdu"));
    auto *daty = new QHBoxLayout(GroupBoxDataWyjazdu);
    ComboBoxSzablonDaty = new QComboBox(GroupBoxDataWyjazdu);
    ComboBoxSzablonDaty->setObjectName(QStringLiteral("ComboBoxSzablonDaty"));
    ComboBoxSzablonDaty->addItems(SzablonyDaty);
    DateTimePickerStart = poleDaty(GroupBoxDataWyjazdu, "DateTimePickerStart");
    DateTimePickerStop = poleDaty(GroupBoxDataWyjazdu, "DateTimePickerStop");
    daty->addWidget(ComboBoxSzablonDaty);
    daty->addWidget(DateTimePickerStart);
    daty->addWidget(new QLabel(QStringLiteral("-"), GroupBoxDataWyjazdu));
    daty->addWidget(DateTimePickerStop);

    GroupBoxOkresWyjazdu = new QGroupBox(APodpisOkresu, this);
    GroupBoxOkresWyjazdu->setObjectName(QStringLiteral("GroupBoxOkresWyjazdu"));
    auto *okres = new QHBoxLayout(GroupBoxOkresWyjazdu);
    ComboBoxOkres = new QComboBox(GroupBoxOkresWyjazdu);
    ComboBoxOkres->setObjectName(QStringLiteral("ComboBoxOkres"));
    // Wide enough for 18 characters whatever the items hold.
    ComboBoxOkres->setMinimumContentsLength(18);
    ComboBoxOkres->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    okres->addWidget(ComboBoxOkres);

    ActionSzukaj = new QAction(applicationPictures().icon(ApplicationPicture::Search), QStringLiteral("Wyszukaj"), this);
    ActionSzukaj->setObjectName(QStringLiteral("ActionSzukaj"));
    ButtonWyszukaj = new QPushButton(ActionSzukaj->icon(), ActionSzukaj->text(), this);
    ButtonWyszukaj->setObjectName(QStringLiteral("ButtonWyszukaj"));
    ButtonWyszukaj->setAutoDefault(false);

    tryby->addWidget(RadioButtonDataWyjazdu);
    tryby->addWidget(GroupBoxDataWyjazdu);
    tryby->addSpacing(16);
    tryby->addWidget(RadioButtonOkresWyjazdu);
    tryby->addWidget(GroupBoxOkresWyjazdu);
    tryby->addSpacing(16);
    tryby->addWidget(ButtonWyszukaj, 0, Qt::AlignBottom);
    tryby->addStretch();

    // The template "Ostatni miesiąc" fills the dates before anything listens to them.
    {
        // The blocker keeps the combo from signalling while the starting template is selected.
        const QSignalBlocker blokada(ComboBoxSzablonDaty);
        ComboBoxSzablonDaty->setCurrentIndex(SzablonPoczatkowy);
    }
    UstawDaty(SzablonPoczatkowy);
    // Runs before the toggled connection, to match the enabled boxes to the starting period mode.
    UstawWidocznoscKontrolek();

    TimerSzukaj = new QTimer(this);
    TimerSzukaj->setObjectName(QStringLiteral("TimerSzukaj"));
    // start() on a running single-shot timer restarts it, so each further change pushes the search
    // back by the full interval.
    TimerSzukaj->setSingleShot(true);
    TimerSzukaj->setInterval(ZwlokaSzukania);
    connect(TimerSzukaj, &QTimer::timeout, this, &TPanelDatyOkresu::Szukaj);

    connect(ActionSzukaj, &QAction::triggered, this, [this] {
        // Stopping the timer keeps a pending change from searching a second time.
        TimerSzukaj->stop(); // the search asked for now covers a change still waiting
        emit Szukaj();
    });
    connect(ButtonWyszukaj, &QPushButton::clicked, ActionSzukaj, &QAction::trigger);
    // activated comes only from the user's choice, not from setCurrentIndex.
    connect(ComboBoxSzablonDaty, &QComboBox::activated, this, &TPanelDatyOkresu::UstawSzablonDaty);
    for (QDateEdit *d : {DateTimePickerStart, DateTimePickerStop})
        connect(d, &QDateEdit::dateChanged, this, [this] {
            if (m_dzialajZmianyDaty)
                TimerSzukaj->start();
        });
    connect(RadioButtonDataWyjazdu, &QRadioButton::toggled, this, &TPanelDatyOkresu::UstawWidocznoscKontrolek);
}

bool TPanelDatyOkresu::WgDaty() const
{
    return RadioButtonDataWyjazdu->isChecked();
}

void TPanelDatyOkresu::UstawDaty(int AIndex)
{
    // The flag is saved and restored rather than set to true, so a call made while it is off
    // leaves it off. Clearing it keeps the two setDate calls from each starting the timer.
    const bool dzialaj = m_dzialajZmianyDaty;
    m_dzialajZmianyDaty = false;
    TDataOdDo zakres;
    // Both dates start at today, so a template that leaves one untouched leaves it at today.
    zakres.DataOd = zakres.DataDo = TGlobalnyHelper::Dzis();
    TGlobalnyHelper::SzablonDatyGlobal(TGlobalnyHelper::Dzis(), AIndex, zakres);
    DateTimePickerStart->setDate(zakres.DataOd);
    DateTimePickerStop->setDate(zakres.DataDo);
    m_dzialajZmianyDaty = dzialaj;
}

void TPanelDatyOkresu::UstawSzablonDaty(int AIndex)
{
    UstawDaty(AIndex);
    // One timer start for the whole template change, since UstawDaty kept its own date changes
    // quiet.
    TimerSzukaj->start();
}

bool TPanelDatyOkresu::SzukanieCzeka() const
{
    // True while a change still waits for its delayed search.
    return TimerSzukaj->isActive();
}

void TPanelDatyOkresu::UstawWidocznoscKontrolek()
{
    const bool daty = WgDaty();
    GroupBoxDataWyjazdu->setEnabled(daty);
    GroupBoxOkresWyjazdu->setEnabled(!daty);
}
