/*
 * Implements the vehicle and driver choices and the common context menu that the trip and bill
 * lists share. It works on the TListaForm passed in rather than on itself. ZbudujWybor must run
 * once the window's vertical layout holds its first line, since it inserts at positions 1 and 2.
 * WczytajWybor then fills the combo boxes, and UstawFiltrWyboru reads them whenever the list is
 * read. ZbudujMenuPodreczne stores the menu in m_menuPodreczne, which PokazMenuPodreczne needs, so
 * the menu has to be built before the first right-click.
 */
#include "mileage/UListaPojazduForm.h"

#include "core/UAppHelper.h"
#include "core/UGlobalnyHelper.h"
#include "core/UKontrolki.h"
#include "mileage/UWyborPojazduHelper.h"

#include "platform/widgets/ProgramPictures.h"
#include "platform/widgets/WaitCursor.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using Wybor = TWyborPojazduHelper;

void TKontrolkiListyPojazdu::ZbudujWybor(TListaForm *AOkno, TDataManager *ABaza, const QString &APodpisDaty,
                                         const QString &APodpisOkresu, QWidget *APoPojezdzie, QWidget *APoOsobie)
{
    // Both combos reserve room for 18 characters plus an icon, so long names do not resize the
    // line.
    auto lista = [AOkno](const char *ANazwa) {
        auto *c = NowaKontrolka<QComboBox>(AOkno, ANazwa);
        c->setMinimumContentsLength(18);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return c;
    };
    ComboBoxPojazd = lista("ComboBoxPojazd");
    ButtonPokazPojazdy = PrzyciskWyboru(AOkno, "ButtonPokazPojazdy");
    ComboBoxPracownik = lista("ComboBoxPracownik");
    ButtonPokazOsoby = PrzyciskWyboru(AOkno, "ButtonPokazOsoby");

    auto *osoby = new QHBoxLayout;
    // Each group is a caption, the combo (which takes the stretch), the picker button and then the
    // optional extra widget; the caption is the combo's buddy.
    auto dodaj = [AOkno, osoby](const QString &APodpis, QComboBox *ACombo, QPushButton *APrzycisk, QWidget *APoNim) {
        auto *l = new QLabel(APodpis, AOkno);
        l->setBuddy(ACombo);
        osoby->addWidget(l);
        osoby->addWidget(ACombo, 1);
        osoby->addWidget(APrzycisk);
        if (APoNim)
            osoby->addWidget(APoNim);
    };
    dodaj(QStringLiteral("Pojazd"), ComboBoxPojazd, ButtonPokazPojazdy, APoPojezdzie);
    osoby->addSpacing(16);
    dodaj(QStringLiteral("Osoba kierująca"), ComboBoxPracownik, ButtonPokazOsoby, APoOsobie);

    PanelDatyOkresu = new TPanelDatyOkresu(APodpisDaty, APodpisOkresu, AOkno);
    // The panel's date and period controls are assigned into this object's own
    // TKontrolkiDatyOkresu part, so DateTimePickerStart, DateTimePickerStop and ComboBoxOkres
    // refer to the panel's controls.
    static_cast<TKontrolkiDatyOkresu &>(*this) = *PanelDatyOkresu;

    // Precondition: AOkno's layout is a QVBoxLayout whose index 0 holds the first line.
    auto *uklad = qobject_cast<QVBoxLayout *>(AOkno->layout());
    uklad->insertLayout(1, osoby);
    uklad->insertWidget(2, PanelDatyOkresu);

    // With AOkno as the context object, the connection ends when the window is destroyed.
    QObject::connect(PanelDatyOkresu, &TPanelDatyOkresu::Szukaj, AOkno, [AOkno] { Wyszukaj(AOkno); });
    // The lambda keeps this, AOkno and ABaza; any failure of the picker is handled by Bezpiecznie
    // for AOkno.
    QObject::connect(ButtonPokazPojazdy, &QPushButton::clicked, AOkno, [this, AOkno, ABaza] {
        Bezpiecznie(AOkno, [&] { Wybor::PokazPojazdy(ABaza, AOkno, ComboBoxPojazd); });
    });
    QObject::connect(ButtonPokazOsoby, &QPushButton::clicked, AOkno, [this, AOkno, ABaza] {
        Bezpiecznie(AOkno, [&] { Wybor::PokazPracownikow(ABaza, AOkno, ComboBoxPracownik); });
    });
}

void TKontrolkiListyPojazdu::Wyszukaj(TListaForm *AOkno)
{
    // The wait cursor is held for the whole UstawInterfejs call and released when the scope ends.
    const WaitCursor czekaj;
    AOkno->UstawInterfejs();
}

void TKontrolkiListyPojazdu::WczytajWybor(TDataManager *ABaza)
{
    Wybor::WczytajPojazdy(ABaza, ComboBoxPojazd);
    Wybor::WczytajPracownikow(ABaza, ComboBoxPracownik);
    // The periods go into both ComboBoxOkres and ListaOkresow, and UstawFiltrWyboru relies on
    // their indexes matching.
    Wybor::WczytajOkresy(ABaza, ComboBoxOkres, ListaOkresow);
    Wybor::UstawOkresDaty(ComboBoxOkres, ListaOkresow, TGlobalnyHelper::Dzis());
}

void TKontrolkiListyPojazdu::UstawFiltrWyboru(QString &APojazd, QString &APracownik, QDateTime &AOd, QDateTime &ADo,
                                              QString &AOkres, const QString &ABrakOkresu) const
{
    // Index 0 is "Nie wybrano", so only a later index adds a key; otherwise the output string
    // keeps whatever it held on entry.
    if (ComboBoxPojazd->currentIndex() > 0)
        APojazd = QString::number(ComboBoxPojazd->currentData().toInt());
    if (ComboBoxPracownik->currentIndex() > 0)
        APracownik = QString::number(ComboBoxPracownik->currentData().toInt());
    if (PanelDatyOkresu->WgDaty()) {
        // Both ends take midnight of their day, so only the pickers' dates count.
        AOd = QDateTime(DateTimePickerStart->date(), QTime(0, 0));
        ADo = QDateTime(DateTimePickerStop->date(), QTime(0, 0));
    } else {
        const int i = ComboBoxOkres->currentIndex();
        // An index of -1 means the combo is empty; the upper check guards against the combo
        // holding more items than ListaOkresow.
        if (i < 0 || i >= ListaOkresow.size())
            throw TBlad(ABrakOkresu);
        AOkres = QString::number(ListaOkresow[i].Id);
    }
}

QAction *TKontrolkiListyPojazdu::NowaAkcja(QWidget *AOkno, const QString &APodpis, const char *ANazwa, int AObraz,
                                           const QKeySequence &AKlawisze)
{
    auto *a = new QAction(APodpis, AOkno);
    a->setObjectName(QString::fromLatin1(ANazwa));
    // A negative picture number leaves the action without an icon.
    if (AObraz >= 0)
        a->setIcon(applicationPictures().icon(AObraz));
    a->setShortcut(AKlawisze);
    // With Qt::WidgetShortcut, the keys apply only while AOkno itself has the focus.
    a->setShortcutContext(Qt::WidgetShortcut);
    return a;
}

QMenu *TKontrolkiListyPojazdu::ZbudujMenuPodreczne(TListaForm *AOkno, const char *ANazwa)
{
    ActionDodaj = NowaAkcja(AOkno, QStringLiteral("Dodaj"), "ActionDodaj", ApplicationPicture::Add,
                            QKeySequence(Qt::CTRL | Qt::Key_Insert));
    ActionEdytuj = NowaAkcja(AOkno, QStringLiteral("Edytuj"), "ActionEdytuj", ApplicationPicture::Edit,
                             QKeySequence(Qt::CTRL | Qt::Key_Return));
    ActionUsun = NowaAkcja(AOkno, QStringLiteral("Usuń"), "ActionUsun", ApplicationPicture::Delete,
                           QKeySequence(Qt::CTRL | Qt::Key_Delete));
    QObject::connect(ActionDodaj, &QAction::triggered, AOkno, &TListaForm::Dodaj);
    QObject::connect(ActionEdytuj, &QAction::triggered, AOkno, &TListaForm::Edytuj);
    QObject::connect(ActionUsun, &QAction::triggered, AOkno, &TListaForm::Usun);

    // The menu is kept so that PokazMenuPodreczne can pop it up; that method needs this one to
    // have run first.
    m_menuPodreczne = NowaKontrolka<QMenu>(AOkno, ANazwa);
    m_menuPodreczne->addAction(ActionDodaj);
    m_menuPodreczne->addAction(ActionEdytuj);
    m_menuPodreczne->addAction(ActionUsun);
    m_menuPodreczne->addSeparator();
    return m_menuPodreczne;
}

void TKontrolkiListyPojazdu::PokazMenuPodreczne(QContextMenuEvent *e)
{
    // Accepting the event keeps it from reaching the parent widgets.
    m_menuPodreczne->popup(e->globalPos());
    e->accept();
}

void TKontrolkiListyPojazdu::ResetujUklad(TListaForm *AOkno, const TUkladGrida &AUklad)
{
    // The settings file is deleted by the window title, the same title Otworz uses as the key for
    // saving the layout.
    TAppHelper::KasujPlikUstawienGrida(AOkno->windowTitle());
    // The grid stays disabled while it is laid out again and while the quick filter is applied.
    AOkno->Grid->setEnabled(false);
    Bezpiecznie(AOkno, [&] {
        AOkno->Grid->setGridLayout(AUklad.DoGrida());
        // The quick filter is applied again from the chooser's column and the trimmed filter text.
        AOkno->Grid->setQuickFilter(AOkno->ComboBoxFiltruj->currentData().toString(),
                                    AOkno->EditFiltruj->text().trimmed());
    });
    AOkno->Grid->setEnabled(true);
}
