; Stored procedures of the database, run as one script by the schema upgrade.
;
; P_SUMA_EWIDENCJI_PIT(rok, miesiac, pojazdid, opcja) answers one row with the
; sums of one vehicle for the months of the option:
;   0 - the month, 1 - January to the month, 2 - January to the month before
;   (nothing for January), so option 1 always equals option 0 plus option 2.
; KILOMETROWKA_SUMA - the values of the mileage-log entries, by trip date;
; RACHUNKI_SUMA     - the bills, by bill date: the gross amount less the VAT
;                     share that may be deducted (VAT x share, rounded half away
;                     from zero to the grosz);
; EWIDENCJA_SUMA    - the amounts already included in costs (ewid_wyd_ujeto)
;                     of the register rows whose period lies in those months.
SET TERM ^ ;
CREATE OR ALTER PROCEDURE P_SUMA_EWIDENCJI_PIT (
  ROK INTEGER,
  MIESIAC INTEGER,
  POJAZDID INTEGER,
  OPCJA INTEGER)
RETURNS (
  KILOMETROWKA_SUMA DECIMAL(18,4),
  RACHUNKI_SUMA DECIMAL(18,4),
  EWIDENCJA_SUMA DECIMAL(18,4))
AS
DECLARE VARIABLE M_OD INTEGER;
DECLARE VARIABLE M_DO INTEGER;
DECLARE VARIABLE POCZATEK_ROKU TIMESTAMP;
DECLARE VARIABLE DATA_OD TIMESTAMP;
DECLARE VARIABLE DATA_DO TIMESTAMP;
BEGIN
  KILOMETROWKA_SUMA = 0;
  RACHUNKI_SUMA = 0;
  EWIDENCJA_SUMA = 0;
  M_OD = IIF(OPCJA = 0, MIESIAC, 1);
  M_DO = IIF(OPCJA = 2, MIESIAC - 1, MIESIAC);
  IF (M_OD < 1) THEN M_OD = 1;
  IF (M_DO > 12) THEN M_DO = 12;
  IF (M_DO >= M_OD) THEN
  BEGIN
    POCZATEK_ROKU = CAST(LPAD(ROK, 4, '0') || '-01-01 00:00:00' AS TIMESTAMP);
    DATA_OD = DATEADD((M_OD - 1) MONTH TO POCZATEK_ROKU);
    DATA_DO = DATEADD(M_DO MONTH TO POCZATEK_ROKU);

    SELECT COALESCE(SUM(km_trasa_wartosc), 0) FROM kilometrowka
     WHERE km_pojazd_id = :POJAZDID AND km_data_wyjazdu >= :DATA_OD AND km_data_wyjazdu < :DATA_DO
      INTO :KILOMETROWKA_SUMA;

    SELECT COALESCE(SUM(rach_wartosc_brutto - CAST(ROUND(rach_wartosc_vat * rach_procent_odliczenia, 2) AS DECIMAL(18,4))), 0)
      FROM rachunek
     WHERE rach_pojazd_id = :POJAZDID AND rach_data_rachunku >= :DATA_OD AND rach_data_rachunku < :DATA_DO
      INTO :RACHUNKI_SUMA;

    SELECT COALESCE(SUM(e.ewid_wyd_ujeto), 0) FROM ewidencjapit e
      JOIN okres o ON o.okres_id = e.ewid_okr_id
     WHERE e.ewid_pojazd_id = :POJAZDID AND o.okres_rok = :ROK
       AND o.okres_miesiac >= :M_OD AND o.okres_miesiac <= :M_DO
      INTO :EWIDENCJA_SUMA;
  END
  SUSPEND;
END^
SET TERM ; ^
