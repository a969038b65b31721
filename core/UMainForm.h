#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class LinkLabel;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolButton;
class QWidget;
class TDataManager;
class TFirma;
class TSprawdzanieWersji;

// One action of the main window that opens a window of a subsystem.
struct TAkcjaOkna
{
    QString Akcja;                      // "ActionPokazStawkiVat"
    std::function<QWidget *()> Utworz;  // makes and shows the window (a modal dialog: runs it, none returned)
    QPointer<QWidget> *Jedno = nullptr; // a window kept once: brought forward while it is open
};

// The program's multi-document main window: the side menu and the main menu
// open the registers as child windows; it owns the run's database manager,
// starts the login, shows the selected firm, the user and the version, lets
// the user switch the working firm and tells of a newer version.
class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    TMainForm();
    ~TMainForm() override;

    // The database manager of the run; every window reaches the database through it.
    TDataManager *Baza() const { return m_baza.get(); }

    // Creates the database on the first start and shows the login dialog.
    // False when the login was cancelled: the program then ends.
    bool Uruchom();

    // Opens a child window in the child-window area, wholly visible (made
    // smaller when the area is); closing it, or its frame, frees both.
    QMdiSubWindow *DodajOkno(QWidget *AOkno);
    // Brings `AOkno` to the front when it is open, else creates it with `AUtworz` and keeps it in `AOkno`.
    void PokazJedno(QPointer<QWidget> &AOkno, const std::function<QWidget *()> &AUtworz);
    // Makes an action run AOtworz and enables it; actions of windows the
    // program does not have stay disabled. An action name the window does not
    // have is a programming error (std::logic_error).
    void UstawAkcje(const QString &ANazwaAkcji, const std::function<void()> &AOtworz);
    // The same for every action of a subsystem's table of windows.
    void UstawAkcje(const QList<TAkcjaOkna> &ATabela);
    QAction *Akcja(const QString &ANazwaAkcji) const;

    // The picker of the firm switch: fills the firm and answers true when one was chosen.
    using WyborFirmy = std::function<bool(TFirma &)>;
    void UstawWyborFirmy(WyborFirmy f) { m_wyborFirmy = std::move(f); }

    QMdiArea *Okna() const { return m_okna; }
    void ZamknijWszystkieOkna();
    void ZmianaWybranejFirmy();
    void PokazFirme();
    void SprawdzNowaWersje();

    LinkLabel *LabelZmianaFirmy = nullptr;
    LinkLabel *LabelNowaWersja = nullptr;
    LinkLabel *LabelCoNowego = nullptr;
    QLabel *StatusWybranaFirma = nullptr;
    QLabel *StatusZalogowany = nullptr;
    QLabel *StatusWersja = nullptr;

protected:
    void showEvent(QShowEvent *e) override;
    // The child windows close first, each as by its own "Zamknij" (saving its
    // layout), while they are still shown: a hidden one would go without it.
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *AObiekt, QEvent *AZdarzenie) override;

private:
    void UtworzAkcje();
    void UtworzGornyPanel();
    void UtworzMenuBoczne();
    // The side menu's toggle in the colours of the look in force.
    void RysujPrzelacznikMenu();
    void UtworzMenu();
    void UtworzPasekStanu();
    // Opens the product's page at the path; with no browser, a message gives its address.
    void OtworzStrone(const QString &ASciezka);
    // Moves (and if need be shrinks) a child window into the visible area.
    void UmiescWObszarze(QMdiSubWindow *AOkno);

    std::unique_ptr<TDataManager> m_baza;
    QMdiArea *m_okna = nullptr;
    QWidget *m_menuBoczne = nullptr;
    QToolButton *m_przelacznikMenu = nullptr; // shows and hides the side menu
    TSprawdzanieWersji *m_wersja = nullptr;
    WyborFirmy m_wyborFirmy;
};

// The one main window of the run.
extern TMainForm *MainForm;
