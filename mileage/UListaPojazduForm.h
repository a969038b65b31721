#pragma once

#include "core/UListaRejestruForm.h"
#include "core/UOkresModel.h"
#include "core/UPanelDatyOkresu.h"

#include "platform/grid/DataGrid.h"

#include <QDateTime>
#include <QKeySequence>
#include <QList>

class QContextMenuEvent;
class QMenu;

// The choices and the menu the list windows of trips and of bills share:
// a second line with the vehicle and the driver, each a combo box of the
// working firm's with its picker ("..."), and a third, the date range or
// the period with "Wyszukaj" (TPanelDatyOkresu, its controls also under
// the window's own names). Choosing a vehicle or a driver reads nothing;
// the list reads them when it is read.
class TKontrolkiListyPojazdu : public TKontrolkiDatyOkresu
{
public:
    QComboBox *ComboBoxPojazd = nullptr;
    QPushButton *ButtonPokazPojazdy = nullptr;
    QComboBox *ComboBoxPracownik = nullptr;
    QPushButton *ButtonPokazOsoby = nullptr;
    TPanelDatyOkresu *PanelDatyOkresu = nullptr;

    QAction *ActionDodaj = nullptr;
    QAction *ActionEdytuj = nullptr;
    QAction *ActionUsun = nullptr;

    QList<TOkres> ListaOkresow; // the items of ComboBoxOkres

protected:
    // Builds the second and the third line of AOkno below its first, with
    // the captions of the date and the period groups; APoPojezdzie and
    // APoOsobie, when given, stand after the vehicle's and the driver's
    // "...". A search asked by the third line reads the list.
    void ZbudujWybor(TListaForm *AOkno, TDataManager *ABaza, const QString &APodpisDaty, const QString &APodpisOkresu,
                     QWidget *APoPojezdzie = nullptr, QWidget *APoOsobie = nullptr);
    // Reads AOkno's list with the choices, under the wait cursor.
    static void Wyszukaj(TListaForm *AOkno);
    // Reads the vehicles, the drivers ("Nie wybrano" chosen) and the active
    // periods (today's chosen, else the first).
    void WczytajWybor(TDataManager *ABaza);
    // What the choices add to the list's filter: the keys of the vehicle
    // and the driver unless "Nie wybrano", then the date range (AOd, ADo)
    // or the period's key (AOkres), as the mode says; with no period to
    // choose it raises ABrakOkresu.
    void UstawFiltrWyboru(QString &APojazd, QString &APracownik, QDateTime &AOd, QDateTime &ADo, QString &AOkres,
                          const QString &ABrakOkresu) const;

    // An action of AOkno's context menu: its keys are shown in the menu and
    // handled by the window itself.
    static QAction *NowaAkcja(QWidget *AOkno, const QString &APodpis, const char *ANazwa, int AObraz,
                              const QKeySequence &AKlawisze = {});
    // The context menu ANazwa of AOkno with Dodaj (Ctrl+Insert), Edytuj
    // (Ctrl+Enter), Usuń (Ctrl+Delete) and a separator; the window adds the rest.
    QMenu *ZbudujMenuPodreczne(TListaForm *AOkno, const char *ANazwa);
    void PokazMenuPodreczne(QContextMenuEvent *e);
    // Deletes every user's layout of AOkno and lays its grid out anew as AUklad says.
    static void ResetujUklad(TListaForm *AOkno, const TUkladGrida &AUklad);

private:
    QMenu *m_menuPodreczne = nullptr;
};

// The list window of trips or of bills, K the register's controller and D
// its dialog: the working firm's records of a period or a date range,
// narrowed by vehicle and driver (TKontrolkiListyPojazdu), in a window of
// the main window, maximised.
template<class K, class D>
class TListaPojazduForm : public TListaRejestruForm<K, D>, public TKontrolkiListyPojazdu
{
public:
    // Reads the list with the window's choices.
    void Wyszukaj() { TKontrolkiListyPojazdu::Wyszukaj(this); }
    // Deletes every user's layout of this window and lays the grid out anew.
    void ResetujUkladGrida() { ResetujUklad(this, this->UkladGrida()); }

protected:
    TListaPojazduForm(TDataManager *ABaza, const QString &ATytul, QWidget *parent)
        : TListaRejestruForm<K, D>(ABaza, parent)
    {
        this->setWindowTitle(ATytul);
        this->resize(1100, 620);
    }

    // The end of the window's construction: the grid's layout kept per user
    // under the window's title, the list read, the grid focused.
    void Otworz()
    {
        this->UstawZapisUkladu(this->windowTitle());
        Wyszukaj();
        this->Grid->setFocus();
    }

    QString BrakZaznaczenia() const override { return QStringLiteral("Nie wybrano kartotek do usunięcia."); }
    void contextMenuEvent(QContextMenuEvent *e) override { PokazMenuPodreczne(e); }
};
