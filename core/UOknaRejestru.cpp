/*
 * Base machinery for register windows: Bezpiecznie turns an exception into an error box, a key
 * filter lets a window see Ctrl keys and Shift+Enter before its fields, TListaForm builds the
 * filter bar, grid and button row and drives adding, editing and deleting through the register's
 * virtual methods, and TEdycjaForm runs a register's checks before it saves. A list window needs
 * UstawInterfejs to lay out and read its grid; the layout file named by UstawZapisUkladu is loaded
 * then and saved in done. Each action re-reads the grid afterwards, guarded by QPointer because a
 * box's event loop may delete the window.
 */
#include "core/UOknaRejestru.h"
#include "core/UAppHelper.h"
#include "core/UDataWspolne.h"
#include "core/UGlobalnyHelper.h"
#include "core/UOknaKomunikaty.h"

#include "platform/db/Query.h"
#include "platform/grid/DataGrid.h"
#include "platform/widgets/ParentOwned.h"
#include "platform/widgets/ProgramPictures.h"
#include "platform/widgets/WaitCursor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Catches only std::exception; anything else goes on to the application's notify handler. Returns
// false when f threw, so the caller can skip the steps that should follow.
bool Bezpiecznie(QWidget *AOkno, const std::function<void()> &f)
{
    try {
        f();
        return true;
    } catch (const std::exception &e) {
        TKomunikat::Blad(AOkno, QStringLiteral("Trasomat"), QString::fromUtf8(e.what()));
    }
    return false;
}

namespace {

// Hands the window's keys from its fields to the window.
class FiltrKlawiszy : public QObject
{
public:
    // Owned by the window, so it goes with it; the fixed object name lets KlawiszeNajpierwDlaOkna
    // find an existing filter instead of creating a second one.
    explicit FiltrKlawiszy(QWidget *okno) : QObject(okno), m_okno(okno) { setObjectName(Nazwa); }
    static inline const QString Nazwa = QStringLiteral("FiltrKlawiszy");

protected:
    bool eventFilter(QObject *obiekt, QEvent *e) override
    {
        // Events of the window itself and every event type other than these two pass untouched.
        if (obiekt == m_okno || (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress))
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Meant for the window when Ctrl is held, or for Shift+Enter: Ctrl+Insert qualifies, plain
        // Insert or plain Enter does not.
        const bool dlaOkna = (k->modifiers() & Qt::ControlModifier) || (enter && (k->modifiers() & Qt::ShiftModifier));
        // Ctrl pressed on its own stays with the field.
        if (!dlaOkna || k->key() == Qt::Key_Control)
            return false;
        // ShortcutOverride comes before the KeyPress; accepting it keeps a field's own shortcut
        // from taking the key, so the KeyPress then reaches this filter.
        if (e->type() == QEvent::ShortcutOverride) {
            e->accept(); // the key press comes here instead of the field's shortcut
            return true;
        }
        // A copy goes to the window so its keyPressEvent can accept or ignore it while the
        // original is left for the field.
        QKeyEvent kopia(QEvent::KeyPress, k->key(), k->modifiers(), k->text());
        QCoreApplication::sendEvent(m_okno, &kopia);
        if (!kopia.isAccepted())
            return false; // the window has no use for it: the field keeps it
        return true;
    }

private:
    QWidget *m_okno;
};

} // namespace

void KlawiszeNajpierwDlaOkna(QWidget *AOkno)
{
    // Finds an earlier filter among direct children only, so the call can repeat on every show.
    QObject *filtr = AOkno->findChild<QObject *>(FiltrKlawiszy::Nazwa, Qt::FindDirectChildrenOnly);
    if (!filtr)
        filtr = new FiltrKlawiszy(AOkno);
    // findChildren is recursive, so fields inside nested panels are covered; removing first keeps
    // any child from holding the filter twice, and children added since the last call get it too.
    for (QWidget *w : AOkno->findChildren<QWidget *>()) {
        w->removeEventFilter(filtr);
        w->installEventFilter(filtr);
    }
}

TListaForm::TListaForm(QWidget *parent) : QDialog(parent)
{
    auto *uklad = new QVBoxLayout(this);
    PanelGorny = new QHBoxLayout;
    EditFiltruj = new QLineEdit(this);
    EditFiltruj->setObjectName(QStringLiteral("EditFiltruj"));
    EditFiltruj->setPlaceholderText(QStringLiteral("Filtruj"));
    EditFiltruj->setToolTip(QStringLiteral("Filtruj"));
    ComboBoxFiltruj = new QComboBox(this);
    ComboBoxFiltruj->setObjectName(QStringLiteral("ComboBoxFiltruj"));
    ButtonWyczysc = new QPushButton(QStringLiteral("Wyczyść"), this);
    ButtonWyczysc->setObjectName(QStringLiteral("ButtonUsunFiltry"));
    ButtonWyczysc->setIcon(applicationPictures().icon(ApplicationPicture::ClearFilter));
    PanelGorny->addWidget(EditFiltruj, 1);
    PanelGorny->addWidget(ComboBoxFiltruj);
    PanelGorny->addWidget(ButtonWyczysc);
    uklad->addLayout(PanelGorny);

    Grid = new DataGrid(this);
    Grid->setObjectName(QStringLiteral("GridLista"));
    uklad->addWidget(Grid, 1);

    PanelDolny = new QHBoxLayout;
    // An obraz below 0 means no icon; buttons are not auto-default so Enter in a field presses
    // none of them.
    auto przycisk = [this](const QString &podpis, const char *nazwa, int obraz) {
        auto *b = new QPushButton(podpis, this);
        b->setObjectName(QString::fromLatin1(nazwa));
        b->setAutoDefault(false);
        if (obraz >= 0)
            b->setIcon(applicationPictures().icon(obraz));
        PanelDolny->addWidget(b);
        return b;
    };
    ButtonDodaj = przycisk(QStringLiteral("Dodaj"), "ButtonDodaj", ApplicationPicture::Add);
    ButtonEdytuj = przycisk(QStringLiteral("Edytuj"), "ButtonEdytuj", ApplicationPicture::Edit);
    ButtonUsun = przycisk(QStringLiteral("Usuń"), "ButtonUsun", ApplicationPicture::Delete);
    PanelDolny->addStretch();
    ButtonUzyj = przycisk(QStringLiteral("Użyj"), "ButtonUzyj", -1);
    ButtonZamknij = przycisk(QStringLiteral("Zamknij"), "ButtonZamknij", ApplicationPicture::Close);
    // Shown only in picker mode, through UstawTrybWyboru.
    ButtonUzyj->hide();
    uklad->addLayout(PanelDolny);

    // Choosing another column alone filters nothing: the next change of the text does.
    connect(EditFiltruj, &QLineEdit::textChanged, this, &TListaForm::UstawFiltr);
    connect(ButtonWyczysc, &QPushButton::clicked, EditFiltruj, &QLineEdit::clear);
    connect(ButtonWyczysc, &QPushButton::clicked, Grid, &DataGrid::clearFilters); // and the grid's filter row
    connect(ButtonDodaj, &QPushButton::clicked, this, &TListaForm::Dodaj);
    connect(ButtonEdytuj, &QPushButton::clicked, this, &TListaForm::Edytuj);
    connect(ButtonUsun, &QPushButton::clicked, this, &TListaForm::Usun);
    connect(ButtonUzyj, &QPushButton::clicked, this, &TListaForm::Uzyj);
    connect(ButtonZamknij, &QPushButton::clicked, this, &TListaForm::reject);
    // A double click edits only while shortcuts are on; BezSkrotow turns both off.
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_skroty)
            Edytuj();
    });
    // The column dialog from the titles' context menu.
    Grid->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid->horizontalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // The menu is a child of the window, so it goes with the window if that closes while the
        // menu runs.
        const ParentOwned<QMenu> menu(this);
        menu->addAction(QStringLiteral("Kolumny..."), this, [this] { Grid->showColumnsDialog(); });
        menu->exec(Grid->horizontalHeader()->mapToGlobal(p));
    });
}

void TListaForm::UstawZapisUkladu(const QString &ANazwaOkna)
{
    m_nazwaUkladu = ANazwaOkna;
    // After the grid is laid out the saved layout loads at once; before that, UstawInterfejs loads
    // it right after laying out the grid.
    if (m_ulozony)
        Grid->loadLayout(PlikUkladu()); // a missing or damaged file leaves the register's layout
}

QString TListaForm::PlikUkladu() const
{
    if (m_nazwaUkladu.isEmpty())
        return QString();
    // Without a logged-in user the file name is built with an empty login.
    const QString login = DataWspolne && DataWspolne->Zalogowany() ? DataWspolne->Zalogowany()->Login : QString();
    return TAppHelper::GridFile(login, m_nazwaUkladu, Grid->objectName());
}

void TListaForm::ZapiszUklad()
{
    // Saved only once UstawInterfejs has laid out the grid.
    if (!m_nazwaUkladu.isEmpty() && m_ulozony)
        Grid->saveLayout(PlikUkladu()); // a layout that cannot be written is simply not remembered
}

void TListaForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Run on every show so controls added after construction, such as a register's own filters,
    // get the key filter too.
    KlawiszeNajpierwDlaOkna(this);
}

void TListaForm::done(int r)
{
    // done is the common path of accept and reject, so the layout is saved however the window
    // closes.
    ZapiszUklad();
    QDialog::done(r);
}

void TListaForm::UstawTrybWyboru(bool AWybor)
{
    m_wybor = AWybor;
    ButtonUzyj->setVisible(AWybor);
}

void TListaForm::UstawInterfejs()
{
    // The first call lays out the grid (key field, picture lists, columns, quick-filter choices,
    // query); later calls only re-read the list.
    Bezpiecznie(this, [this] {
        Grid->setEnabled(false);
        if (!m_ulozony) {
            Grid->setKeyField(PoleKlucza());
            Grid->setImageList(int(TKolumnaGrida::Obrazki::Aktywny2), &activeFlagPictures());
            Grid->setImageList(int(TKolumnaGrida::Obrazki::Liczby), &numberedTagPictures());
            const TUkladGrida uklad = UkladGrida();
            Grid->setGridLayout(uklad.DoGrida());
            // Blocked so that refilling the combo emits no change signal to anything connected to
            // it.
            const QSignalBlocker blokada(ComboBoxFiltruj);
            ComboBoxFiltruj->clear();
            for (const auto &[tytul, pole] : KolumnySzybkiegoFiltru())
                ComboBoxFiltruj->addItem(tytul, pole);
            // The user's layout before the first read: the read sorts the
            // rows once, in the layout's order, instead of in the list's own
            // order and then again in the user's.
            Grid->setQuery(&Kwerenda());
            // Set before PobierzListe so that the layout file loads and the UstawFiltr call at the
            // end applies.
            m_ulozony = true;
            if (!m_nazwaUkladu.isEmpty())
                Grid->loadLayout(PlikUkladu());
        }
        PobierzListe();
        Grid->setEnabled(true);
        // Reapplies the typed filter to the rows just read.
        UstawFiltr();
    });
    // Repeated outside Bezpiecznie so a thrown error still leaves the grid usable.
    Grid->setEnabled(true);
}

QList<QPair<QString, QString>> TListaForm::KolumnySzybkiegoFiltru() const
{
    // The columns that show text.
    QList<QPair<QString, QString>> kolumny;
    // Picture columns are left out because they show no text; untitled or field-less columns
    // cannot be offered.
    for (const TKolumnaGrida &k : UkladGrida().Kolumny)
        if (k.Widoczna && !k.Pole.isEmpty() && !k.Tytul.isEmpty() && k.ListaObrazkow == TKolumnaGrida::Obrazki::Brak)
            kolumny.append({k.Tytul, k.Pole});
    return kolumny;
}

void TListaForm::Odswiez(const QVariant &AKlucz)
{
    const WaitCursor czekaj;
    // A refresh error shows in a box and the locate below still runs.
    Bezpiecznie(this, [this] { Grid->refresh(); });
    // An invalid variant or a key of 0 or less keeps the row the refresh kept; Odswiez(17) moves
    // to key 17.
    if (AKlucz.isValid() && AKlucz.toInt() > 0)
        Grid->locate(AKlucz);
}

void TListaForm::UstawFiltr()
{
    if (!m_ulozony)
        return;
    // A literal, case-insensitive "contains": what the user types is never an expression.
    Grid->setQuickFilter(ComboBoxFiltruj->currentData().toString(), EditFiltruj->text().trimmed());
}

int TListaForm::BiezacyKlucz() const
{
    // 0 when there is no current row or the key is not a number, since toInt gives 0 for either.
    return Grid->currentKey().toInt();
}

// Dodaj, Edytuj and Usun go on after each dialog or message box only while
// the window is there. Called on a window already closed, its deletion
// pending, the box's event loop deletes the window. The program does not
// call them so: its input never reaches a closed window, and a signal's
// closing round cancels the open dialog or menu first, then closes the
// windows and ends the event loop.

void TListaForm::Dodaj()
{
    // Becomes null if the window is deleted while the add dialog runs, so nothing after it touches
    // the window.
    const QPointer<TListaForm> okno(this);
    int klucz = 0;
    if (!Bezpiecznie(this, [&] { klucz = DodajRekord(); }) || !okno)
        return;
    // 0 means nothing was saved, so the grid is not re-read.
    if (klucz > 0)
        Odswiez(klucz);
}

void TListaForm::Edytuj()
{
    // Nothing to edit without an open query, with no rows, or with no current row.
    if (!Kwerenda().isActive() || Kwerenda().data().recordCount() == 0 || Grid->currentRow() < 0)
        return;
    const QPointer<TListaForm> okno(this);
    // Read before the dialog, since the grid may be re-read or moved meanwhile.
    const int klucz = BiezacyKlucz();
    bool jest = true;
    Bezpiecznie(this, [&] { jest = EdytujRekord(klucz); });
    // If EdytujRekord threw, jest stays true: only the error box shows, and the list is still
    // re-read.
    if (okno && !jest)
        TKomunikat::Informacja(this, QStringLiteral("Wybrany rekord nie istnieje już w bazie danych - lista zostanie odświeżona."));
    if (okno)
        Odswiez(klucz);
}

void TListaForm::Usun()
{
    if (!Kwerenda().isActive() || Kwerenda().data().recordCount() == 0)
        return;
    const QPointer<TListaForm> okno(this);
    // Every selected row's key; the current key is kept separately below so the grid returns to it
    // after the deletions.
    const QList<QVariant> klucze = Grid->selectedKeys(); // the last selected first
    // The register's own refusal comes first: it may hold whatever is selected.
    if (!MoznaUsunacWybrane(klucze) || !okno)
        return;
    if (klucze.isEmpty()) {
        TKomunikat::Ostrzezenie(this, QStringLiteral("Uwaga"), BrakZaznaczenia());
        return;
    }
    if (!TKomunikat::Pytanie(this, QStringLiteral("Czy na pewno chcesz usunąć wybraną pozycję?")) || !okno)
        return;
    const QVariant biezacy = Grid->currentKey();
    // An exception stops the loop at that key; rows already deleted stay deleted and the grid is
    // re-read below.
    Bezpiecznie(this, [&] {
        for (const QVariant &k : klucze) {
            // Keys of 0 or less are skipped; okno is checked again because MoznaUsunac may show a
            // box whose event loop deletes the window.
            if (k.toInt() > 0 && MoznaUsunac(k.toInt()) && okno)
                UsunRekord(k.toInt());
            if (!okno)
                break; // a refusal's message box took the window with it
        }
    });
    // Whatever happened, the grid shows what the database holds now.
    if (okno)
        Odswiez(biezacy);
}

void TListaForm::Uzyj()
{
    // Runs before accept so the register can take the choice while the grid still shows it.
    PrzedUzyciem();
    accept();
}

void TListaForm::keyPressEvent(QKeyEvent *e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Only Ctrl, Shift and Alt count, so Ctrl+Enter on the keypad, which also carries the keypad
    // flag, still matches.
    const auto mod = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    // Without shortcuts only Esc is handled here; Enter is ignored so QDialog's default-button
    // handling never sees it.
    if (!m_skroty && e->key() != Qt::Key_Escape) {
        if (enter)
            e->ignore(); // Enter alone never closes a list window
        else
            QDialog::keyPressEvent(e);
        return;
    }
    // Each shortcut works only while its button is visible and enabled, so a register that hides
    // or disables a button also turns off its key.
    if (e->key() == Qt::Key_Insert && mod == Qt::ControlModifier && ButtonDodaj->isVisible() && ButtonDodaj->isEnabled())
        Dodaj();
    else if (enter && mod == Qt::ControlModifier && ButtonEdytuj->isVisible() && ButtonEdytuj->isEnabled())
        Edytuj();
    else if (e->key() == Qt::Key_Delete && mod == Qt::ControlModifier && ButtonUsun->isVisible() && ButtonUsun->isEnabled())
        Usun();
    else if (enter && mod == Qt::ShiftModifier && m_wybor)
        Uzyj();
    else if (e->key() == Qt::Key_Escape)
        reject();
    else if (enter)
        e->ignore(); // Enter alone never closes a list window
    else {
        QDialog::keyPressEvent(e);
        return;
    }
    e->accept();
}

void TEdycjaForm::TKomunikaty::Blad(const QString &k)
{
    // Hard messages refuse the save; each is added to Twarde through
    // TGlobalnyHelper::DodajKomunikat.
    TGlobalnyHelper::DodajKomunikat(Twarde, k);
}

void TEdycjaForm::TKomunikaty::Ostrzezenie(const QString &k)
{
    TGlobalnyHelper::DodajKomunikat(Miekkie, k);
}

TEdycjaForm::TEdycjaForm(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    auto *uklad = new QVBoxLayout(this);
    Pola = new QVBoxLayout;
    uklad->addLayout(Pola, 1);
    auto *przyciski = new QHBoxLayout;
    przyciski->addStretch();
    ButtonZapisz = new QPushButton(QStringLiteral("Zapisz"), this);
    ButtonZapisz->setObjectName(QStringLiteral("ButtonZapisz"));
    ButtonWyjdz = new QPushButton(QStringLiteral("Wyjdź"), this);
    ButtonWyjdz->setObjectName(QStringLiteral("ButtonWyjdz"));
    for (QPushButton *b : {ButtonZapisz, ButtonWyjdz}) {
        // Not auto-default, so Enter in a field presses neither button.
        b->setAutoDefault(false);
        przyciski->addWidget(b);
    }
    uklad->addLayout(przyciski);
    connect(ButtonZapisz, &QPushButton::clicked, this, &TEdycjaForm::ZapiszDane);
    connect(ButtonWyjdz, &QPushButton::clicked, this, &QDialog::reject);
}

void TEdycjaForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    KlawiszeNajpierwDlaOkna(this);
}

void TEdycjaForm::ZapiszDane()
{
    TKomunikaty k;
    // An exception from the checks shows its box and keeps the dialog open with what was typed.
    if (!Bezpiecznie(this, [&] { SprawdzDane(k); }))
        return;
    // Hard messages block saving and are shown together with any soft ones; the icon follows
    // IkonaBledu.
    if (!k.Twarde.isEmpty()) {
        QString tekst = k.Twarde;
        if (!k.Miekkie.isEmpty())
            TGlobalnyHelper::DodajKomunikat(tekst, k.Miekkie);
        if (IkonaBledu())
            TKomunikat::Blad(this, TytulBledu, tekst);
        else
            TKomunikat::Ostrzezenie(this, TytulBledu, tekst);
        return;
    }
    // Soft messages alone ask "Czy mimo to zapisać ?" and go on to save only on Tak.
    if (!k.Miekkie.isEmpty()) {
        QString tekst = k.Miekkie;
        TGlobalnyHelper::DodajKomunikat(tekst, PytanieMimoTo);
        if (!TKomunikat::Pytanie(this, tekst))
            return;
    }
    // Closes with Accepted only when Zapisz did not throw, so a failed save leaves the typed data
    // in place.
    if (Bezpiecznie(this, [this] { Zapisz(); }))
        accept();
}

void TEdycjaForm::keyPressEvent(QKeyEvent *e)
{
    // Ctrl+Insert saves from any field, since the key filter hands it to the dialog before the
    // edit can take it as copy.
    if (m_skroty && e->key() == Qt::Key_Insert && (e->modifiers() & Qt::ControlModifier)) {
        ZapiszDane();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Ignored rather than passed to QDialog, which would press a default button.
        e->ignore(); // Enter moves nothing to saving; Ctrl+Insert saves
        return;
    }
    QDialog::keyPressEvent(e); // Esc rejects
}
