/*
 * Sets up the tag register twice from one description: once in the order rows are read, and once
 * ordered by number with a leading "Nie wybrano" entry. The second feeds the chooser and sub-menu
 * item lists. The file also lays out the tag grid.
 */
#include "core/UZnacznikKontroler.h"

using namespace Qt::StringLiterals;

namespace {

using Opis = TOpisRejestru<TZnacznik, TFiltrZnacznik>;

Opis opisZnacznika()
{
    using Z = TZnacznik;
    using F = TFiltrZnacznik;
    Opis o;
    o.Tabela = u"znacznik"_s;
    o.Klucz = u"znacz_id"_s;
    o.Id = &Z::Id;
    o.FiltrId = &F::Id;
    // The category is compared with "="; the number, description and spare columns are compared
    // with LIKE.
    o.Kolumny = {
        {u"znacz_nr_znacznika"_s, &Z::NrZnacznika, &F::NrZnacznika, TPorownanie::Like},
        {u"znacz_opis_znacznika"_s, &Z::OpisZnacznika, &F::OpisZnacznika, TPorownanie::Like},
        {u"znacz_kategoria"_s, &Z::Kategoria, &F::Kategoria, TPorownanie::Rowne},
        {u"znacz_zapas1"_s, &Z::Zapas1, &F::Zapas1, TPorownanie::Like},
        {u"znacz_zapas2"_s, &Z::Zapas2, &F::Zapas2, TPorownanie::Like},
    };
    o.KomunikatBledu = TZnacznikKontroler::KomunikatBledu;
    o.Tekst = [](const Z &z) { return z.OpisZnacznika; };
    return o;
}

Opis opisWgNumeru()
{
    Opis o = opisZnacznika();
    // NieWybrano makes ALista start with the "Nie wybrano" entry (key 0), which the plain
    // register's lists leave out.
    o.NieWybrano = true;
    o.Porzadek = u"  ORDER BY znacz_nr_znacznika "_s;
    return o;
}

// The list's filter without the key: tag lists never select by it.
} // namespace

TZnacznikKontroler::TZnacznikKontroler() : TKontrolerRejestru(opisZnacznika()), m_wgNumeru(opisWgNumeru()) {}

bool TZnacznikKontroler::LadujImageComboBox(TDataManager *ABaza, const TFiltrZnacznik *AFiltr, TListaTekstow *ALista,
                                            QList<TPozycjaZnacznika> *AComboBox, QList<TPozycjaZnacznika> *AMenu)
{
    if (!AFiltr)
        return false;
    QList<TZnacznik> znaczniki;
    // Reading through the number-ordered register sorts both item lists by tag number; a failed
    // read leaves AComboBox and AMenu untouched.
    if (!m_wgNumeru.PobierzListe(ABaza, AFiltr, ALista, &znaczniki))
        return false;
    auto wypelnij = [&](QList<TPozycjaZnacznika> *pozycje, const QString &pierwsza) {
        if (!pozycje)
            return;
        pozycje->clear();
        // The leading item has picture 0 and key 0 and stands for an entry without a tag; e.g.
        // tags numbered 3 and 7 give pictures 0, 3, 7.
        pozycje->append({pierwsza, 0, 0});
        for (const TZnacznik &z : znaczniki)
            pozycje->append({z.OpisZnacznika, z.NrZnacznika, z.Id});
    };
    wypelnij(AComboBox, QString());
    wypelnij(AMenu, Brak);
    return true;
}

TUkladGrida TZnacznikKontroler::UstawGrida() const
{
    TUkladGrida g;
    TKolumnaGrida id;
    id.Pole = u"znacz_id"_s;
    id.Tytul = u"Id"_s;
    id.Szerokosc = 30;
    id.Widoczna = false;
    TKolumnaGrida numer;
    numer.Pole = u"znacz_nr_znacznika"_s;
    numer.Tytul = u"Z"_s;
    numer.Szerokosc = 30;
    numer.ListaObrazkow = TKolumnaGrida::Obrazki::Liczby;
    TKolumnaGrida opis;
    opis.Pole = u"znacz_opis_znacznika"_s;
    opis.Tytul = u"Opis Znacznika"_s;
    opis.Szerokosc = 50;
    opis.Edytowalna = true; // descriptions are typed in place; the number is not
    g.Kolumny = {id, numer, opis};
    return g;
}
