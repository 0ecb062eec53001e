#pragma once
// Small routines shared by the windows and the layout writers, and `Ret`, the
// formatter of every field of the court's fixed-width records.
//
// Widths count QString characters (UTF-16 units). Text stays QString inside
// the program and becomes Windows-1252 only when a line is written to its file;
// every Windows-1252 character is one UTF-16 unit and one byte, so a field of
// n characters is n bytes in the file. `Ret` writes each half of a surrogate
// pair (a character the code page cannot hold) as '?' for the same reason.
//
// Numbers and dates follow the Brazilian conventions (decimal comma,
// dd/mm/yyyy) whatever the machine's regional settings are.
#include <QChar>
#include <QString>

namespace db { class Connection; }

// Formats one field. Kinds: "I"/"N" (codes, zero-filled), "D" (date as
// YYYYMMDD), "C" (free text, accents folded), "S" (text), "NDIR" (digits
// completed on the right), "V" (amount with two decimals), "V5" (quantity
// with five decimals); any other kind returns `Campo` unchanged. Whatever the
// kind, a control character (codes 0-31, 127 and the C1 range 128-159) is
// taken as a blank before the kind's own rules, so no field splits its record
// line and no byte Windows-1252 leaves undefined reaches the file.
// Throws EConvertError for a date or an amount it cannot read, and for an
// amount that does not fit in `Tamanho`.
QString Ret(const QString &Tipo, const QString &Campo, int Tamanho);

// The conversion error's text for a date that cannot be read.
QString MensagemDataInvalida(const QString &Campo);

// Blanks appended up to `Tamanho` characters; a longer text comes back whole.
QString Vazio(const QString &Campo, int Tamanho);
// "0" put in front up to `Tamanho` characters; a longer text comes back whole.
QString Zeroesq(const QString &Campo, int Tamanho);

// True for an empty text or one of blanks (code 32) only.
bool Empty(const QString &InString);
// The characters of the text for which IsDigit holds.
QString OnlyDigit(const QString &InString);
// True when `Campo` occurs in "0123456789" (for one character: a digit).
bool IsDigit(const QString &Campo);
// The characters "0" to "9" of the text, in order.
QString PEGA_NUMERICO(const QString &CAMPO);
// "a" to "z" turned into capitals; every other character unchanged.
QString Upper(const QString &InString);
// The last `NumChars` characters.
QString Right(const QString &InString, int NumChars);
// The digits of `Texto`, zero-filled and cut on the left to `Casas` places.
QString StrZero(const QString &Texto, int Casas);
// `Carac` repeated `Qtd` times.
QString Replic(int Qtd, QChar Carac);
QString IifStr(bool Quest, const QString &Var1, const QString &Var2);
// The text without carriage returns and line feeds.
QString TiraEnter(const QString &STexto);

// Last day of the month ("01" to "12") as two digits; empty for any other
// month text. Reads `Ano` only for "02" and throws EConvertError when it is
// not a whole number.
QString PegaDia(const QString &Mes, const QString &Ano);
bool AnoBiSexto(int Year);
// The program's version as "major.minor.patch.build".
QString GetBuildInfo();

// Runs one statement on the connection, opening it first when closed.
// False on any failure, without a message.
bool ExecutaSQL(db::Connection &conn, const QString &S);
// The same on the data module's main connection.
bool ExecutaSQL(const QString &S);

// Deletes the files matching a mask ("folder/*.rem"), skipping hidden and
// system files, folders and files that cannot be deleted.
void ApagaArquivos(const QString &DirMask);

// Brazilian taxpayer numbers: a CPF (11 digits) or a CNPJ (14 digits), with
// or without separators.
bool VALIDA_CPF_CNPJ(const QString &CAMPO);
bool Cpf(const QString &Num);
bool Cgc(const QString &Num);
