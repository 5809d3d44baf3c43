// Every text the user sees, in code page 1250 (the program's ANSI code page).
// Escaped so the bytes do not depend on the compiler's source or execution
// character sets; the readable text is in the comment beside each one.
#pragma once

namespace trombela::texts {
inline constexpr const char kNadawca[] = "Nadawca";
inline constexpr const char kOdbiorca[] = "Odbiorca";
inline constexpr const char kForma[] = "Forma";
inline constexpr const char kMemo2Line1[] = "Po zdefiniowanu parametr\xF3w nadawcy, odbiorcy oraz logo zapisz definicje ";  // Po zdefiniowanu parametrów nadawcy, odbiorcy oraz logo zapisz definicje 
inline constexpr const char kMemo2Line2[] = "w postaci profilu kt\xF3remu nadaj przyjazn\xB9 nazw\xEA. W ka\xBF" "dej chwili mo\xBF" "esz ";  // w postaci profilu któremu nadaj przyjazną nazwę. W każdej chwili możesz 
inline constexpr const char kMemo2Line3[] = "taki profil wczyta\xE6 i drukowa\xE6 koperty na jego podstawie.";  // taki profil wczytać i drukować koperty na jego podstawie.
inline constexpr const char kKoniec[] = "Koniec";
inline constexpr const char kParametryKoperty[] = "Parametry koperty";
inline constexpr const char kDrukujPoziomo[] = "drukuj poziomo";
inline constexpr const char kOdLewejMm[] = "od lewej (mm)";
inline constexpr const char kOdGoryMm[] = "od g\xF3ry (mm)";  // od góry (mm)
inline constexpr const char kRozmiar1[] = "rozmiar 1";
inline constexpr const char kRozmiar2[] = "rozmiar 2";
inline constexpr const char kRozmiar3[] = "rozmiar 3";
inline constexpr const char kRozmiar4[] = "rozmiar 4";
inline constexpr const char kOdstepMm[] = "odst\xEAp (mm)";  // odstęp (mm)
inline constexpr const char kParametryLogo[] = "Parametry Logo";
inline constexpr const char kOdLewejPix[] = "od lewej (pix)";
inline constexpr const char kOdGoryPix[] = "od g\xF3ry (pix)";  // od góry (pix)
inline constexpr const char kDolaczObrazek[] = "Do\xB3\xB9" "cz obrazek";  // Dołącz obrazek
inline constexpr const char kOdlaczObrazek[] = "Od\xB3\xB9" "cz obrazek";  // Odłącz obrazek
inline constexpr const char kDrukujObrazek[] = "drukuj obrazek";
inline constexpr const char kLokalizacjaObrazka[] = "lokalizacja obrazka";
inline constexpr const char kZapiszDomyslne[] = "Zapisz ustalenia jako domy\x9Clne";  // Zapisz ustalenia jako domyślne
inline constexpr const char kCzytajDomyslne[] = "Czytaj ustalenia domy\x9Clne";  // Czytaj ustalenia domyślne
inline constexpr const char kCzcionkaDruku[] = "Czcionka druku";
inline constexpr const char kZapiszProfil[] = "Zapisz profil";
inline constexpr const char kCzytajProfil[] = "Czytaj profil";
inline constexpr const char kPomoc[] = "Pomoc";
inline constexpr const char kDrukujKoperte[] = "Drukuj kopert\xEA";  // Drukuj kopertę
inline constexpr const char kPowrot[] = "Powr\xF3t";  // Powrót
inline constexpr const char kClockStart[] = "00:00:00";
inline constexpr const char kRozmiarPrefix[] = "Rozmiar ";
inline constexpr const char kHelp1[] = "1.Okre\x9Cl po\xB3o\xBF" "enie napis\xF3w odbiorcy od lewej i g\xF3rnej kraw\xEA" "dzi koperty.";  // 1.Określ położenie napisów odbiorcy od lewej i górnej krawędzi koperty.
inline constexpr const char kHelp2[] = "2.Wpisz swoje dane jako nadawca korespondencji.";
inline constexpr const char kHelp3[] = "3.Przyciskiem Zapisz ustalenia zapami\xEAtaj dane.";  // 3.Przyciskiem Zapisz ustalenia zapamiętaj dane.
inline constexpr const char kHelp4[] = "4.Wybierz czcionk\xEA druku.";  // 4.Wybierz czcionkę druku.
inline constexpr const char kHelp5[] = "5.Wpisz form\xEA Pan/Pani oraz dane odbiorcy.";  // 5.Wpisz formę Pan/Pani oraz dane odbiorcy.
inline constexpr const char kHelp6[] = "6.Je\xBF" "eli na kopercia chcesz wydrukowa\xE6 logo, odszukaj w\xB3" "a\x9C" "ciwy obrazek.";  // 6.Jeżeli na kopercia chcesz wydrukować logo, odszukaj właściwy obrazek.
inline constexpr const char kHelp7[] = "7.Podaj po\xB3o\xBF" "enie obrazka na kopercie ( w pixelach).";  // 7.Podaj położenie obrazka na kopercie ( w pixelach).
inline constexpr const char kHelp8[] = "8.Zaznacz opcj\xEA drukowania obrazka.";  // 8.Zaznacz opcję drukowania obrazka.
inline constexpr const char kHelp9[] = "9.W zale\xBFno\x9C" "ci od typu podajnika w\xB3\xB9" "cz lub wy\xB3\xB9" "cz opcj\xEA drukowania poziomego.";  // 9.W zależności od typu podajnika włącz lub wyłącz opcję drukowania poziomego.
inline constexpr const char kHelp10a[] = "10.Po ustaleniu nadawcy, jego parametr\xF3w oraz parametr\xF3w odbiorcy i definicji dotycz\xB9" "cych logo, mo\xBF" "esz ";  // 10.Po ustaleniu nadawcy, jego parametrów oraz parametrów odbiorcy i definicji dotyczących logo, możesz 
inline constexpr const char kHelp10b[] = "stworzy\xE6 w\xB3\xB9sny profil podaj\xB9" "c jego przyjazn\xB9 nazw\xEA.";  // stworzyć włąsny profil podając jego przyjazną nazwę.
inline constexpr const char kHelp11[] = "11.Mo\xBF" "esz przygotowa\xE6 dowoln\xB9 ilo\x9C\xE6 profili.";  // 11.Możesz przygotować dowolną ilość profili.
inline constexpr const char kHelp12[] = "12.W ka\xBF" "dej chwili mo\xBF" "esz wczyta\xE6 profil i drukowa\xE6 koperty na jego podstawie.";  // 12.W każdej chwili możesz wczytać profil i drukować koperty na jego podstawie.
inline constexpr const char kHelpEmpty[] = "";
inline constexpr const char kHelpRemember1[] = "Pami\xEAtaj! Dla r\xF3\xBFnych czcionek mo\xBF" "e zachodzi\xE6 potrzeba zmiany odst\xEAp\xF3w mi\xEA" "dzy ";  // Pamiętaj! Dla różnych czcionek może zachodzić potrzeba zmiany odstępów między 
inline constexpr const char kHelpRemember2[] = "wierszami.";
inline constexpr const char kPytanie[] = "Pytanie";
inline constexpr const char kWczytacDomyslne[] = "Wczyta\xE6 ustawienia domy\x9Clne ?";  // Wczytać ustawienia domyślne ?
inline constexpr const char kKoniecPracy[] = "Koniec pracy ?";
inline constexpr const char kCaptionDefault[] = "Trombela kopert - profil domy\x9Clny";  // Trombela kopert - profil domyślny
inline constexpr const char kCaptionProfilePrefix[] = "Trombela kopert ";
inline constexpr const char kPictureFilter[] = "Pliki graficzne|*.jpg";
inline constexpr const char kPictureDefExt[] = "*.jpg";
inline constexpr const char kProfileFilter[] = "Pliki profil\xF3w|*.pro";  // Pliki profilów|*.pro
inline constexpr const char kProfileDefExt[] = "*.pro";
inline constexpr const char kIoErrorTitle[] = "B\xB3\xB9" "d";  // Błąd
inline constexpr const char kIoErrorText[] = "B\xB3\xB9" "d wej\x9C" "cia/wyj\x9C" "cia ";  // Błąd wejścia/wyjścia 
inline constexpr const char kPrintErrorText[] = "B\xB3\xB9" "d drukarki: nie mo\xBFna rozpocz\xB9\xE6 wydruku.";  // Błąd drukarki: nie można rozpocząć wydruku.

// Texts of the additions: named envelope sizes, the preview, print to file,
// and the messages of faults that used to pass in silence.
inline constexpr const char kPapierDrukarki[] = "papier drukarki";
inline constexpr const char kPodglad[] = "Podgl\xB9" "d";  // Podgląd
inline constexpr const char kPodgladTitle[] = "Podgl\xB9" "d koperty";  // Podgląd koperty
inline constexpr const char kPowieksz[] = "Powi\xEA" "ksz";  // Powiększ
inline constexpr const char kPomniejsz[] = "Pomniejsz";
inline constexpr const char kZamknij[] = "Zamknij";
inline constexpr const char kStrona[] = "Strona ";
inline constexpr const char kPrintFileFilter[] = "Pliki wydruku|*.prn";
inline constexpr const char kPrintFileDefExt[] = "*.prn";
inline constexpr const char kNotAPicture[] = "Wybrany plik nie jest obrazkiem:";
inline constexpr const char kUnstorableText[] = "Nie mo\xBF" "na zapisa\xE6 tekstu ze znakami spoza strony kodowej 1250 (";  // Nie można zapisać tekstu ze znakami spoza strony kodowej 1250 (
inline constexpr const char kPathTooLong[] = "\x8C" "cie\xBFki obrazka d\xB3u\xBF" "szej ni\xBF 230 znak\xF3w nie mo\xBF" "na zapisa\xE6:";  // Ścieżki obrazka dłuższej niż 230 znaków nie można zapisać:
inline constexpr const char kNothingSaved[] = "Nic nie zosta\xB3o zapisane.";  // Nic nie zostało zapisane.
inline constexpr const char kFormaNotSaved[] = "Nie zapisano formy grzeczno\x9C" "ciowej (pole Forma).";  // Nie zapisano formy grzecznościowej (pole Forma).
inline constexpr const char kLeaveAnyway[] = "Zako\xF1" "czy\xE6 mimo to?";  // Zakończyć mimo to?
inline constexpr const char kPrintEndErrorText[] = "B\xB3\xB9" "d drukarki: drukarka nie przyj\xEA\xB3" "a wydruku. Koperta nie zosta\xB3" "a wydrukowana.";  // Błąd drukarki: drukarka nie przyjęła wydruku. Koperta nie została wydrukowana.
inline constexpr const char kNoPrinterText[] = "B\xB3\xB9" "d drukarki: nie ma zainstalowanej drukarki.";  // Błąd drukarki: nie ma zainstalowanej drukarki.
inline constexpr const char kPaperMissing1[] = "Drukarka nie ma papieru w rozmiarze koperty ";
inline constexpr const char kPaperMissing2[] = "Drukowa\xE6 na papierze ";  // Drukować na papierze 
inline constexpr const char kMmQuestion[] = " mm?";


// Texts of printing from an address list: the list window, its messages,
// the progress window.
inline constexpr const char kDrukujZListy[] = "Drukuj z listy...";
inline constexpr const char kListFilter[] = "Listy adresowe (*.csv, *.txt)|*.csv;*.txt";
inline constexpr const char kListDefExt[] = "*.csv";
inline constexpr const char kListTitle[] = "Koperty z listy";
inline constexpr const char kListCount[] = "Kopert do wydruku: ";
inline constexpr const char kListRows[] = " z ";
inline constexpr const char kListHeaderBox[] = "pierwszy wiersz to nag\xB3\xF3wek";  // pierwszy wiersz to nagłówek
inline constexpr const char kListNone[] = "(brak)";
inline constexpr const char kListColumn[] = "Kolumna ";
inline constexpr const char kListLine[] = "Wiersz ";
inline constexpr const char kListRecipientHeading[] = "Odbiorca, jak zostanie wydrukowany";
inline constexpr const char kListReasonHeading[] = "Uwagi";
inline constexpr const char kListPrint[] = "Drukuj";
inline constexpr const char kAnuluj[] = "Anuluj";
inline constexpr const char kListTooLongMid[] = " znak\xF3w, mie\x9C" "ci si\xEA ";  //  znaków, mieści się 
inline constexpr const char kListHasBreak[] = "podzia\xB3 wiersza w polu";  // podział wiersza w polu
inline constexpr const char kListNoGlyphs[] = "czcionka druku nie ma znak\xF3w ";  // czcionka druku nie ma znaków 
inline constexpr const char kListNothingChecked[] = "Nie zaznaczono \xBF" "adnej koperty.";  // Nie zaznaczono żadnej koperty.
inline constexpr const char kListUnreadable[] = "Nie mo\xBFna odczyta\xE6 listy adres\xF3w:";  // Nie można odczytać listy adresów:
inline constexpr const char kListFileLine[] = "Linia pliku: ";
inline constexpr const char kListEmpty[] = "Lista nie zawiera \xBF" "adnego adresu.";  // Lista nie zawiera żadnego adresu.
inline constexpr const char kListTooLarge[] = "Plik jest wi\xEAkszy ni\xBF ";  // Plik jest większy niż 
inline constexpr const char kListMegabytes[] = " MB.";
inline constexpr const char kListUtf16[] = "Plik jest zapisany w UTF-16; zapisz go jako UTF-8 lub Windows-1250.";
inline constexpr const char kListBadUtf8[] = "Plik oznaczony jako UTF-8 zawiera bajty spoza UTF-8.";
inline constexpr const char kListNotText[] = "To nie jest plik tekstowy (zawiera bajt zerowy).";
inline constexpr const char kListUnclosedQuote[] = "Cudzys\xB3\xF3w otwarty w tej linii nie jest zamkni\xEAty do ko\xF1" "ca pliku.";  // Cudzysłów otwarty w tej linii nie jest zamknięty do końca pliku.
inline constexpr const char kListAfterQuote[] = "Tekst po zamykaj\xB9" "cym cudzys\xB3owie pola.";  // Tekst po zamykającym cudzysłowie pola.
inline constexpr const char kListTooManyRows[] = "Lista ma wi\xEA" "cej wierszy ni\xBF ";  // Lista ma więcej wierszy niż 
inline constexpr const char kListTooManyFields[] = "Wiersz ma wi\xEA" "cej p\xF3l ni\xBF ";  // Wiersz ma więcej pól niż 
inline constexpr const char kListFieldTooLong[] = "Pole jest d\xB3u\xBFsze ni\xBF ";  // Pole jest dłuższe niż 
inline constexpr const char kListCharsEnd[] = " znak\xF3w.";  //  znaków.
inline constexpr const char kListEnd[] = ".";
inline constexpr const char kProgressTitle[] = "Drukowanie kopert";
inline constexpr const char kProgressEnvelope[] = "Koperta ";
inline constexpr const char kProgressOf[] = " z ";
inline constexpr const char kListCancelled1[] = "Wydruk przerwany: wydrukowano ";
inline constexpr const char kListCancelled2[] = " kopert.";
inline constexpr const char kListInfoTitle[] = "Informacja";

}  // namespace trombela::texts
