#include "core/UDataWspolne.h"
#include "core/UFirmaKontroler.h"

TDataWspolne *DataWspolne = nullptr;

TDataWspolne::TDataWspolne()
{
    // The selected firm starts empty: no firm, no name.
    m_firma = TFirma();
    m_firma.Aktywna = 0;
}

TDataWspolne::~TDataWspolne() = default;

bool TDataWspolne::UstawFirmeDomyslna()
{
    TFirmaKontroler::UstawFirmeDomyslna(m_baza, &m_firma);
    return true;
}

bool TDataWspolne::UstawObiektFirmy(const TFirma &AFirma)
{
    m_firma = AFirma;
    return true;
}
