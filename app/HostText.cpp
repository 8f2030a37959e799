/*
 * Holds the host's and the search panel's words in every language it offers, and turns them into
 * finished texts. The table is built and checked by the compiler: InOrder sorts each language's
 * keyed texts into enum order and refuses gaps and repeats. At run time HostLanguage picks a
 * language, falling back to the first entry, and the functions below it take a pattern from that
 * language and let Fill put the values in. SearchPageCount first chooses the plural form the
 * language needs. The table is constant and shared, so references to a language stay valid for the
 * whole run.
 */
#include "app/HostText.h"

#include "base/Text.h"
#include "language/LanguageUtility.h"

namespace dochost {

namespace {

// One text of a language, named by what it is, so that a translation put in the wrong place
// shows in the table itself.
template <typename Id>
struct TKeyed {
  // Decides the slot the text lands in; the place of the row in the list has no effect. Rows may
  // therefore be written in whatever order reads best.
  Id id;
  // A view of a string literal, which lives as long as the program, so the finished table can keep
  // the view without copying the characters.
  std::u16string_view text;
};

// The texts in their enum's order; a text missing or given twice stops the build.
template <typename Id, std::size_t Count, std::size_t N>
consteval std::array<std::u16string_view, Count> InOrder(const TKeyed<Id> (&texts)[N]) {
  // Places each text at the index of its id and records which indexes were filled. With three ids
  // numbered 0 to 2, rows given as 2, 0, 1 come out as 0, 1, 2. Since every accepted row fills a
  // new slot below Count and no slot may stay open, a list that compiles has exactly Count rows.
  std::array<std::u16string_view, Count> ordered{};
  // Kept apart from the texts so that a slot counts as filled because a row named it, not because
  // its text is non-empty. The braces set every flag to false; the checks below depend on that
  // start.
  std::array<bool, Count> given{};
  // Repeats are caught while the rows are being placed; gaps can be found only once all rows have
  // been seen, hence the second loop after this one.
  for (const TKeyed<Id>& keyed : texts) {
    // The enum's numeric value is the index, so the enum's values have to run from 0 without gaps
    // up to Count - 1. A skipped value would leave a slot no row can fill, and the build would
    // stop at the second loop.
    const auto at = static_cast<std::size_t>(keyed.id);
    // The range is tested first, so that `given` is not read past its end. An id at or beyond
    // Count therefore stops the build here too, as happens when an enum grows but its count does
    // not. The function is consteval: reaching a throw while the compiler evaluates it is a
    // compile error, so no exception can come up at run time.
    if (at >= Count || given[at]) throw "a text is given twice";
    // Set in the same step as the text, so the two arrays agree about which slots are filled.
    given[at] = true;
    ordered[at] = keyed.text;
  }
  // Adding a value to the enum and raising its count makes this fail for every language that lacks
  // the new text. A translation therefore cannot be forgotten and show up as a blank label; all
  // languages have to be extended in the same change.
  for (const bool each : given)
    if (!each) throw "a text is missing";
  // Returned by value as a constant, which lets the result become part of the constexpr table
  // below without any work at program start.
  return ordered;
}

// Fixes the row type, so that the nested braces in the table can be read as TKeyed<THostText>
// rows. With a bare template parameter in place of THostText the compiler could not deduce it from
// such braces. It also keeps a search panel text from being put among the host's words: the id
// would have the wrong type.
template <std::size_t N>
consteval std::array<std::u16string_view, kHostTextCount> HostTexts(
    const TKeyed<THostText> (&texts)[N]) {
  // The id type and the expected count are spelled out, and only the number of rows given is
  // deduced. The two numbers are deliberately separate: N is what the language supplies,
  // kHostTextCount is what it must supply.
  return InOrder<THostText, kHostTextCount>(texts);
}

// The same for the search panel, whose texts have an enum and a count of their own. The three
// page-count forms are required of every language, also of those with the OneMany rule, where
// PagesFew is not chosen by SearchPageCount; those rows repeat the plural form.
template <std::size_t N>
consteval std::array<std::u16string_view, kSearchTextCount> SearchTexts(
    const TKeyed<TSearchText> (&texts)[N]) {
  // A language that lacks one of the panel's texts fails here, separately from its host words, so
  // the compiler's message points to the list at fault.
  return InOrder<TSearchText, kSearchTextCount>(texts);
}

// Each language's host words, then its search panel's.
constexpr THostLanguage kLanguages[] = {
    {u"ENWW", u"en", u"en", TPlural::OneMany,
     HostTexts({
         {THostText::FindInPage, u"Find in page"},
         {THostText::NoMatches, u"No matches"},
         {THostText::MatchOf, u"%1 of %2"},
         {THostText::PreviousMatch, u"Previous match"},
         {THostText::NextMatch, u"Next match"},
         {THostText::Close, u"Close"},
         {THostText::CopyLinkAddress, u"Copy link address"},
         {THostText::Cut, u"Cut"},
         {THostText::Copy, u"Copy"},
         {THostText::Paste, u"Paste"},
         {THostText::SelectAll, u"Select all"},
         {THostText::Back, u"Back"},
         {THostText::Forward, u"Forward"},
         {THostText::Print, u"Print…"},
         {THostText::PageNotOpened, u"This page could not be opened"},
         {THostText::FileLabel, u"File:"},
         {THostText::FolderLabel, u"Folder:"},
         {THostText::FileMissing, u"It does not exist."},
         {THostText::FileUnreadable, u"It exists but cannot be read."},
         {THostText::PageKeepsStopping, u"This page keeps stopping"},
         {THostText::StoppedSeveralTimes,
          u"The page stopped working several times in a row and was not opened again."},
         {THostText::RestartMayHelp, u"Closing and starting the documentation again may help."},
         {THostText::PressF5ToRetry, u"Press F5 to try the page again."},
         {THostText::SearchDocumentation, u"Search the documentation…"},
         {THostText::OutsideDocumentation, u"Outside the documentation: %1"},
         {THostText::BackToDocumentation, u"Back to the documentation"},
         {THostText::OpenInBrowser, u"Open in your browser"},
         {THostText::NotDownloadedHere, u"“%1” cannot be downloaded here."},
         {THostText::DocumentationMessage, u"Message from the documentation"},
         {THostText::FileOutsideFolder,
          u"It lies outside the documentation folder and is not opened here."},
         {THostText::RuntimeMissing,
          u"This documentation is shown with the Microsoft Edge WebView2 Runtime, which is not "
          u"installed on this computer."},
         {THostText::RuntimeTooOld,
          u"The Microsoft Edge WebView2 Runtime on this computer is too old to show this "
          u"documentation."},
         {THostText::RuntimeUnusable,
          u"The Microsoft Edge WebView2 Runtime on this computer is incomplete or could not be "
          u"started."},
         {THostText::RuntimeInWindows11, u"Windows 11 comes with it."},
         {THostText::RuntimeForWindows10,
          u"On Windows 10, get it from Microsoft’s download page for the Microsoft Edge WebView2 "
          u"Runtime."},
         {THostText::RuntimeByAdministrator,
          u"If you cannot install programs on this computer, ask its administrator to install it."},
     }),
     SearchTexts({
         {TSearchText::Placeholder, u"Search the documentation"},
         {TSearchText::Indexing, u"Indexing the documentation…"},
         {TSearchText::IndexingProgress, u"Indexing the documentation… %1 of %2 pages"},
         {TSearchText::NoPagesFound, u"No pages found"},
         {TSearchText::PagesOne, u"%1 page"},
         {TSearchText::PagesFew, u"%1 pages"},
         {TSearchText::PagesMany, u"%1 pages"},
         {TSearchText::ShowingResultsFor, u"Showing results for %1"},
     })},
    {u"DEWW", u"de", u"de", TPlural::OneMany,
     HostTexts({
         {THostText::FindInPage, u"Auf der Seite suchen"},
         {THostText::NoMatches, u"Keine Treffer"},
         {THostText::MatchOf, u"%1 von %2"},
         {THostText::PreviousMatch, u"Vorheriger Treffer"},
         {THostText::NextMatch, u"Nächster Treffer"},
         {THostText::Close, u"Schließen"},
         {THostText::CopyLinkAddress, u"Linkadresse kopieren"},
         {THostText::Cut, u"Ausschneiden"},
         {THostText::Copy, u"Kopieren"},
         {THostText::Paste, u"Einfügen"},
         {THostText::SelectAll, u"Alles auswählen"},
         {THostText::Back, u"Zurück"},
         {THostText::Forward, u"Vorwärts"},
         {THostText::Print, u"Drucken…"},
         {THostText::PageNotOpened, u"Diese Seite konnte nicht geöffnet werden"},
         {THostText::FileLabel, u"Datei:"},
         {THostText::FolderLabel, u"Ordner:"},
         {THostText::FileMissing, u"Sie existiert nicht."},
         {THostText::FileUnreadable, u"Sie existiert, kann aber nicht gelesen werden."},
         {THostText::PageKeepsStopping, u"Diese Seite stürzt immer wieder ab"},
         {THostText::StoppedSeveralTimes,
          u"Die Seite hat mehrmals hintereinander aufgehört zu funktionieren und wurde nicht "
          u"erneut geöffnet."},
         {THostText::RestartMayHelp,
          u"Es kann helfen, die Dokumentation zu schließen und neu zu starten."},
         {THostText::PressF5ToRetry, u"Drücken Sie F5, um die Seite erneut zu laden."},
         {THostText::SearchDocumentation, u"Dokumentation durchsuchen…"},
         {THostText::OutsideDocumentation, u"Außerhalb der Dokumentation: %1"},
         {THostText::BackToDocumentation, u"Zurück zur Dokumentation"},
         {THostText::OpenInBrowser, u"In Ihrem Browser öffnen"},
         {THostText::NotDownloadedHere, u"„%1“ kann hier nicht heruntergeladen werden."},
         {THostText::DocumentationMessage, u"Meldung der Dokumentation"},
         {THostText::FileOutsideFolder,
          u"Sie liegt außerhalb des Dokumentationsordners und wird hier nicht geöffnet."},
         {THostText::RuntimeMissing,
          u"Diese Dokumentation wird mit der Microsoft Edge WebView2 Runtime angezeigt, die auf "
          u"diesem Computer nicht installiert ist."},
         {THostText::RuntimeTooOld,
          u"Die Microsoft Edge WebView2 Runtime auf diesem Computer ist zu alt, um diese "
          u"Dokumentation anzuzeigen."},
         {THostText::RuntimeUnusable,
          u"Die Microsoft Edge WebView2 Runtime auf diesem Computer ist unvollständig oder konnte "
          u"nicht gestartet werden."},
         {THostText::RuntimeInWindows11, u"Windows 11 bringt sie mit."},
         {THostText::RuntimeForWindows10,
          u"Unter Windows 10 erhalten Sie sie auf Microsofts Downloadseite für die Microsoft Edge "
          u"WebView2 Runtime."},
         {THostText::RuntimeByAdministrator,
          u"Wenn Sie auf diesem Computer keine Programme installieren dürfen, bitten Sie den "
          u"Administrator, sie zu installieren."},
     }),
     SearchTexts({
         {TSearchText::Placeholder, u"Dokumentation durchsuchen"},
         {TSearchText::Indexing, u"Die Dokumentation wird indiziert…"},
         {TSearchText::IndexingProgress, u"Die Dokumentation wird indiziert… %1 von %2 Seiten"},
         {TSearchText::NoPagesFound, u"Keine Seiten gefunden"},
         {TSearchText::PagesOne, u"%1 Seite"},
         {TSearchText::PagesFew, u"%1 Seiten"},
         {TSearchText::PagesMany, u"%1 Seiten"},
         {TSearchText::ShowingResultsFor, u"Ergebnisse für %1"},
     })},
    {u"FRWW", u"fr", u"fr", TPlural::OneMany,
     HostTexts({
         {THostText::FindInPage, u"Rechercher dans la page"},
         {THostText::NoMatches, u"Aucun résultat"},
         {THostText::MatchOf, u"%1 sur %2"},
         {THostText::PreviousMatch, u"Résultat précédent"},
         {THostText::NextMatch, u"Résultat suivant"},
         {THostText::Close, u"Fermer"},
         {THostText::CopyLinkAddress, u"Copier l’adresse du lien"},
         {THostText::Cut, u"Couper"},
         {THostText::Copy, u"Copier"},
         {THostText::Paste, u"Coller"},
         {THostText::SelectAll, u"Tout sélectionner"},
         {THostText::Back, u"Précédent"},
         {THostText::Forward, u"Suivant"},
         {THostText::Print, u"Imprimer…"},
         {THostText::PageNotOpened, u"Impossible d’ouvrir cette page"},
         {THostText::FileLabel, u"Fichier :"},
         {THostText::FolderLabel, u"Dossier :"},
         {THostText::FileMissing, u"Il n’existe pas."},
         {THostText::FileUnreadable, u"Il existe mais ne peut pas être lu."},
         {THostText::PageKeepsStopping, u"Cette page s’arrête sans cesse"},
         {THostText::StoppedSeveralTimes,
          u"La page a cessé de fonctionner plusieurs fois de suite et n’a pas été rouverte."},
         {THostText::RestartMayHelp, u"Fermer puis relancer la documentation peut aider."},
         {THostText::PressF5ToRetry, u"Appuyez sur F5 pour réessayer d’ouvrir la page."},
         {THostText::SearchDocumentation, u"Rechercher dans la documentation…"},
         {THostText::OutsideDocumentation, u"Hors de la documentation : %1"},
         {THostText::BackToDocumentation, u"Retour à la documentation"},
         {THostText::OpenInBrowser, u"Ouvrir dans votre navigateur"},
         {THostText::NotDownloadedHere, u"« %1 » ne peut pas être téléchargé ici."},
         {THostText::DocumentationMessage, u"Message de la documentation"},
         {THostText::FileOutsideFolder,
          u"Il se trouve hors du dossier de la documentation et n’est pas ouvert ici."},
         {THostText::RuntimeMissing,
          u"Cette documentation s’affiche avec Microsoft Edge WebView2 Runtime, qui n’est pas "
          u"installé sur cet ordinateur."},
         {THostText::RuntimeTooOld,
          u"La version de Microsoft Edge WebView2 Runtime installée sur cet ordinateur est trop "
          u"ancienne pour afficher cette documentation."},
         {THostText::RuntimeUnusable,
          u"Microsoft Edge WebView2 Runtime est incomplet sur cet ordinateur ou n’a pas pu être "
          u"démarré."},
         {THostText::RuntimeInWindows11, u"Windows 11 l’inclut."},
         {THostText::RuntimeForWindows10,
          u"Sous Windows 10, téléchargez-le depuis la page de téléchargement de Microsoft pour "
          u"Microsoft Edge WebView2 Runtime."},
         {THostText::RuntimeByAdministrator,
          u"Si vous ne pouvez pas installer de programmes sur cet ordinateur, demandez à son "
          u"administrateur de l’installer."},
     }),
     SearchTexts({
         {TSearchText::Placeholder, u"Rechercher dans la documentation"},
         {TSearchText::Indexing, u"Indexation de la documentation…"},
         {TSearchText::IndexingProgress, u"Indexation de la documentation… %1 pages sur %2"},
         {TSearchText::NoPagesFound, u"Aucune page trouvée"},
         {TSearchText::PagesOne, u"%1 page"},
         {TSearchText::PagesFew, u"%1 pages"},
         {TSearchText::PagesMany, u"%1 pages"},
         {TSearchText::ShowingResultsFor, u"Résultats pour %1"},
     })},
    {u"ESWW", u"es", u"es", TPlural::OneMany,
     HostTexts({
         {THostText::FindInPage, u"Buscar en la página"},
         {THostText::NoMatches, u"Sin coincidencias"},
         {THostText::MatchOf, u"%1 de %2"},
         {THostText::PreviousMatch, u"Coincidencia anterior"},
         {THostText::NextMatch, u"Coincidencia siguiente"},
         {THostText::Close, u"Cerrar"},
         {THostText::CopyLinkAddress, u"Copiar dirección del enlace"},
         {THostText::Cut, u"Cortar"},
         {THostText::Copy, u"Copiar"},
         {THostText::Paste, u"Pegar"},
         {THostText::SelectAll, u"Seleccionar todo"},
         {THostText::Back, u"Atrás"},
         {THostText::Forward, u"Adelante"},
         {THostText::Print, u"Imprimir…"},
         {THostText::PageNotOpened, u"No se pudo abrir esta página"},
         {THostText::FileLabel, u"Archivo:"},
         {THostText::FolderLabel, u"Carpeta:"},
         {THostText::FileMissing, u"No existe."},
         {THostText::FileUnreadable, u"Existe, pero no se puede leer."},
         {THostText::PageKeepsStopping, u"Esta página se detiene una y otra vez"},
         {THostText::StoppedSeveralTimes,
          u"La página dejó de funcionar varias veces seguidas y no se volvió a abrir."},
         {THostText::RestartMayHelp, u"Puede ayudar cerrar la documentación y volver a iniciarla."},
         {THostText::PressF5ToRetry, u"Pulse F5 para volver a intentar abrir la página."},
         {THostText::SearchDocumentation, u"Buscar en la documentación…"},
         {THostText::OutsideDocumentation, u"Fuera de la documentación: %1"},
         {THostText::BackToDocumentation, u"Volver a la documentación"},
         {THostText::OpenInBrowser, u"Abrir en su navegador"},
         {THostText::NotDownloadedHere, u"«%1» no se puede descargar aquí."},
         {THostText::DocumentationMessage, u"Mensaje de la documentación"},
         {THostText::FileOutsideFolder,
          u"Está fuera de la carpeta de la documentación y no se abre aquí."},
         {THostText::RuntimeMissing,
          u"Esta documentación se muestra con Microsoft Edge WebView2 Runtime, que no está "
          u"instalado en este equipo."},
         {THostText::RuntimeTooOld,
          u"La versión de Microsoft Edge WebView2 Runtime de este equipo es demasiado antigua para "
          u"mostrar esta documentación."},
         {THostText::RuntimeUnusable,
          u"Microsoft Edge WebView2 Runtime está incompleto en este equipo o no se pudo iniciar."},
         {THostText::RuntimeInWindows11, u"Windows 11 ya lo incluye."},
         {THostText::RuntimeForWindows10,
          u"En Windows 10, descárguelo de la página de descargas de Microsoft para Microsoft Edge "
          u"WebView2 Runtime."},
         {THostText::RuntimeByAdministrator,
          u"Si no puede instalar programas en este equipo, pida a su administrador que lo "
          u"instale."},
     }),
     SearchTexts({
         {TSearchText::Placeholder, u"Buscar en la documentación"},
         {TSearchText::Indexing, u"Indexando la documentación…"},
         {TSearchText::IndexingProgress, u"Indexando la documentación… %1 de %2 páginas"},
         {TSearchText::NoPagesFound, u"No se encontraron páginas"},
         {TSearchText::PagesOne, u"%1 página"},
         {TSearchText::PagesFew, u"%1 páginas"},
         {TSearchText::PagesMany, u"%1 páginas"},
         {TSearchText::ShowingResultsFor, u"Mostrando resultados de %1"},
     })},
    {u"ITWW", u"it", u"it", TPlural::OneMany,
     HostTexts({
         {THostText::FindInPage, u"Trova nella pagina"},
         {THostText::NoMatches, u"Nessun risultato"},
         {THostText::MatchOf, u"%1 di %2"},
         {THostText::PreviousMatch, u"Risultato precedente"},
         {THostText::NextMatch, u"Risultato successivo"},
         {THostText::Close, u"Chiudi"},
         {THostText::CopyLinkAddress, u"Copia indirizzo link"},
         {THostText::Cut, u"Taglia"},
         {THostText::Copy, u"Copia"},
         {THostText::Paste, u"Incolla"},
         {THostText::SelectAll, u"Seleziona tutto"},
         {THostText::Back, u"Indietro"},
         {THostText::Forward, u"Avanti"},
         {THostText::Print, u"Stampa…"},
         {THostText::PageNotOpened, u"Impossibile aprire questa pagina"},
         {THostText::FileLabel, u"File:"},
         {THostText::FolderLabel, u"Cartella:"},
         {THostText::FileMissing, u"Non esiste."},
         {THostText::FileUnreadable, u"Esiste ma non può essere letto."},
         {THostText::PageKeepsStopping, u"Questa pagina continua a bloccarsi"},
         {THostText::StoppedSeveralTimes,
          u"La pagina ha smesso di funzionare più volte di seguito e non è stata riaperta."},
         {THostText::RestartMayHelp, u"Chiudere e riavviare la documentazione può essere d’aiuto."},
         {THostText::PressF5ToRetry, u"Premere F5 per riprovare ad aprire la pagina."},
         {THostText::SearchDocumentation, u"Cerca nella documentazione…"},
         {THostText::OutsideDocumentation, u"Fuori dalla documentazione: %1"},
         {THostText::BackToDocumentation, u"Torna alla documentazione"},
         {THostText::OpenInBrowser, u"Apri nel browser"},
         {THostText::NotDownloadedHere, u"«%1» non può essere scaricato qui."},
         {THostText::DocumentationMessage, u"Messaggio della documentazione"},
         {THostText::FileOutsideFolder,
          u"Si trova fuori dalla cartella della documentazione e non viene aperto qui."},
         {THostText::RuntimeMissing,
          u"Questa documentazione viene visualizzata con Microsoft Edge WebView2 Runtime, che non "
          u"è installato su questo computer."},
         {THostText::RuntimeTooOld,
          u"La versione di Microsoft Edge WebView2 Runtime su questo computer è troppo vecchia per "
          u"visualizzare questa documentazione."},
         {THostText::RuntimeUnusable,
          u"Microsoft Edge WebView2 Runtime su questo computer è incompleto o non è stato "
          u"possibile avviarlo."},
         {THostText::RuntimeInWindows11, u"Windows 11 lo include già."},
         {THostText::RuntimeForWindows10,
          u"Su Windows 10, scaricarlo dalla pagina di download di Microsoft per Microsoft Edge "
          u"WebView2 Runtime."},
         {THostText::RuntimeByAdministrator,
          u"Se non è possibile installare programmi su questo computer, chiedere "
          u"all’amministratore di installarlo."},
     }),
     SearchTexts({
         {TSearchText::Placeholder, u"Cerca nella documentazione"},
         {TSearchText::Indexing, u"Indicizzazione della documentazione…"},
         {TSearchText::IndexingProgress, u"Indicizzazione della documentazione… %1 di %2 pagine"},
         {TSearchText::NoPagesFound, u"Nessuna pagina trovata"},
         {TSearchText::PagesOne, u"%1 pagina"},
         {TSearchText::PagesFew, u"%1 pagine"},
         {TSearchText::PagesMany, u"%1 pagine"},
         {TSearchText::ShowingResultsFor, u"Risultati per %1"},
     })},
    {u"PTWW", u"pt", u"pt_BR", TPlural::OneMany,
     HostTexts({
         {THostText::FindInPage, u"Localizar na página"},
         {THostText::NoMatches, u"Nenhuma correspondência"},
         {THostText::MatchOf, u"%1 de %2"},
         {THostText::PreviousMatch, u"Correspondência anterior"},
         {THostText::NextMatch, u"Próxima correspondência"},
         {THostText::Close, u"Fechar"},
         {THostText::CopyLinkAddress, u"Copiar endereço do link"},
         {THostText::Cut, u"Recortar"},
         {THostText::Copy, u"Copiar"},
         {THostText::Paste, u"Colar"},
         {THostText::SelectAll, u"Selecionar tudo"},
         {THostText::Back, u"Voltar"},
         {THostText::Forward, u"Avançar"},
         {THostText::Print, u"Imprimir…"},
         {THostText::PageNotOpened, u"Não foi possível abrir esta página"},
         {THostText::FileLabel, u"Arquivo:"},
         {THostText::FolderLabel, u"Pasta:"},
         {THostText::FileMissing, u"O arquivo não existe."},
         {THostText::FileUnreadable, u"O arquivo existe, mas não pode ser lido."},
         {THostText::PageKeepsStopping, u"Esta página continua parando"},
         {THostText::StoppedSeveralTimes,
          u"A página parou de funcionar várias vezes seguidas e não foi aberta novamente."},
         {THostText::RestartMayHelp, u"Fechar e iniciar a documentação novamente pode ajudar."},
         {THostText::PressF5ToRetry, u"Pressione F5 para tentar abrir a página novamente."},
         {THostText::SearchDocumentation, u"Pesquisar na documentação…"},
         {THostText::OutsideDocumentation, u"Fora da documentação: %1"},
         {THostText::BackToDocumentation, u"Voltar à documentação"},
         {THostText::OpenInBrowser, u"Abrir no seu navegador"},
         {THostText::NotDownloadedHere, u"“%1” não pode ser baixado aqui."},
         {THostText::DocumentationMessage, u"Mensagem da documentação"},
         {THostText::FileOutsideFolder,
          u"O arquivo está fora da pasta da documentação e não é aberto aqui."},
         {THostText::RuntimeMissing,
          u"Esta documentação é exibida com o Microsoft Edge WebView2 Runtime, que não está "
          u"instalado neste computador."},
         {THostText::RuntimeTooOld,
          u"A versão do Microsoft Edge WebView2 Runtime neste computador é antiga demais para "
          u"exibir esta documentação."},
         {THostText::RuntimeUnusable,
          u"O Microsoft Edge WebView2 Runtime neste computador está incompleto ou não pôde ser "
          u"iniciado."},
         {THostText::RuntimeInWindows11, u"O Windows 11 já vem com ele."},
         {THostText::RuntimeForWindows10,
          u"No Windows 10, baixe-o na página de download da Microsoft para o Microsoft Edge "
          u"WebView2 Runtime."},
         {THostText::RuntimeByAdministrator,
          u"Se você não puder instalar programas neste computador, peça ao administrador que o "
          u"instale."},
     }),
     SearchTexts({
         {TSearchText::Placeholder, u"Pesquisar na documentação"},
         {TSearchText::Indexing, u"Indexando a documentação…"},
         {TSearchText::IndexingProgress, u"Indexando a documentação… %1 de %2 páginas"},
         {TSearchText::NoPagesFound, u"Nenhuma página encontrada"},
         {TSearchText::PagesOne, u"%1 página"},
         {TSearchText::PagesFew, u"%1 páginas"},
         {TSearchText::PagesMany, u"%1 páginas"},
         {TSearchText::ShowingResultsFor, u"Mostrando resultados para %1"},
     })},
    {u"NLWW", u"nl", u"nl", TPlural::OneMany,
     HostTexts({
         {THostText::FindInPage, u"Zoeken op pagina"},
         {THostText::NoMatches, u"Geen overeenkomsten"},
         {THostText::MatchOf, u"%1 van %2"},
         {THostText::PreviousMatch, u"Vorige overeenkomst"},
         {THostText::NextMatch, u"Volgende overeenkomst"},
         {THostText::Close, u"Sluiten"},
         {THostText::CopyLinkAddress, u"Linkadres kopiëren"},
         {THostText::Cut, u"Knippen"},
         {THostText::Copy, u"Kopiëren"},
         {THostText::Paste, u"Plakken"},
         {THostText::SelectAll, u"Alles selecteren"},
         {THostText::Back, u"Terug"},
         {THostText::Forward, u"Vooruit"},
         {THostText::Print, u"Afdrukken…"},
         {THostText::PageNotOpened, u"Deze pagina kan niet worden geopend"},
         {THostText::FileLabel, u"Bestand:"},
         {THostText::FolderLabel, u"Map:"},
         {THostText::FileMissing, u"Het bestaat niet."},
         {THostText::FileUnreadable, u"Het bestaat, maar kan niet worden gelezen."},
         {THostText::PageKeepsStopping, u"Deze pagina blijft vastlopen"},
         {THostText::StoppedSeveralTimes,
          u"De pagina is meerdere keren achter elkaar gestopt en is niet opnieuw geopend."},
         {THostText::RestartMayHelp,
          u"Het kan helpen de documentatie te sluiten en opnieuw te starten."},
         {THostText::PressF5ToRetry, u"Druk op F5 om de pagina opnieuw te proberen."},
         {THostText::SearchDocumentation, u"Documentatie doorzoeken…"},
         {THostText::OutsideDocumentation, u"Buiten de documentatie: %1"},
         {THostText::BackToDocumentation, u"Terug naar de documentatie"},
         {THostText::OpenInBrowser, u"Openen in uw browser"},
         {THostText::NotDownloadedHere, u"‘%1’ kan hier niet worden gedownload."},
         {THostText::DocumentationMessage, u"Bericht van de documentatie"},
         {THostText::FileOutsideFolder,
          u"Het staat buiten de documentatiemap en wordt hier niet geopend."},
         {THostText::RuntimeMissing,
          u"Deze documentatie wordt weergegeven met Microsoft Edge WebView2 Runtime, dat niet op "
          u"deze computer is geïnstalleerd."},
         {THostText::RuntimeTooOld,
          u"De versie van Microsoft Edge WebView2 Runtime op deze computer is te oud om deze "
          u"documentatie weer te geven."},
         {THostText::RuntimeUnusable,
          u"Microsoft Edge WebView2 Runtime op deze computer is onvolledig of kon niet worden "
          u"gestart."},
         {THostText::RuntimeInWindows11, u"Windows 11 wordt ermee geleverd."},
         {THostText::RuntimeForWindows10,
          u"Op Windows 10 downloadt u het van de downloadpagina van Microsoft voor Microsoft Edge "
          u"WebView2 Runtime."},
         {THostText::RuntimeByAdministrator,
          u"Als u op deze computer geen programma’s mag installeren, vraag dan de beheerder om het "
          u"te installeren."},
     }),
     SearchTexts({
         {TSearchText::Placeholder, u"Documentatie doorzoeken"},
         {TSearchText::Indexing, u"De documentatie wordt geïndexeerd…"},
         {TSearchText::IndexingProgress, u"De documentatie wordt geïndexeerd… %1 van %2 pagina’s"},
         {TSearchText::NoPagesFound, u"Geen pagina’s gevonden"},
         {TSearchText::PagesOne, u"%1 pagina"},
         {TSearchText::PagesFew, u"%1 pagina’s"},
         {TSearchText::PagesMany, u"%1 pagina’s"},
         {TSearchText::ShowingResultsFor, u"Resultaten voor %1"},
     })},
    {u"PLWW", u"pl", u"pl", TPlural::OneFewMany,
     HostTexts({
         {THostText::FindInPage, u"Znajdź na stronie"},
         {THostText::NoMatches, u"Brak wyników"},
         {THostText::MatchOf, u"%1 z %2"},
         {THostText::PreviousMatch, u"Poprzedni wynik"},
         {THostText::NextMatch, u"Następny wynik"},
         {THostText::Close, u"Zamknij"},
         {THostText::CopyLinkAddress, u"Kopiuj adres linku"},
         {THostText::Cut, u"Wytnij"},
         {THostText::Copy, u"Kopiuj"},
         {THostText::Paste, u"Wklej"},
         {THostText::SelectAll, u"Zaznacz wszystko"},
         {THostText::Back, u"Wstecz"},
         {THostText::Forward, u"Dalej"},
         {THostText::Print, u"Drukuj…"},
         {THostText::PageNotOpened, u"Nie można otworzyć tej strony"},
         {THostText::FileLabel, u"Plik:"},
         {THostText::FolderLabel, u"Folder:"},
         {THostText::FileMissing, u"Nie istnieje."},
         {THostText::FileUnreadable, u"Istnieje, ale nie można go odczytać."},
         {THostText::PageKeepsStopping, u"Ta strona ciągle przestaje działać"},
         {THostText::StoppedSeveralTimes,
          u"Strona kilka razy z rzędu przestała działać i nie została ponownie otwarta."},
         {THostText::RestartMayHelp, u"Zamknięcie i ponowne uruchomienie dokumentacji może pomóc."},
         {THostText::PressF5ToRetry, u"Naciśnij F5, aby ponownie spróbować otworzyć stronę."},
         {THostText::SearchDocumentation, u"Przeszukaj dokumentację…"},
         {THostText::OutsideDocumentation, u"Poza dokumentacją: %1"},
         {THostText::BackToDocumentation, u"Wróć do dokumentacji"},
         {THostText::OpenInBrowser, u"Otwórz w przeglądarce"},
         {THostText::NotDownloadedHere, u"Nie można tutaj pobrać pliku „%1”."},
         {THostText::DocumentationMessage, u"Komunikat dokumentacji"},
         {THostText::FileOutsideFolder,
          u"Znajduje się poza folderem dokumentacji i nie jest tu otwierany."},
         {THostText::RuntimeMissing,
          u"Ta dokumentacja jest wyświetlana za pomocą środowiska Microsoft Edge WebView2 Runtime, "
          u"które nie jest zainstalowane na tym komputerze."},
         {THostText::RuntimeTooOld,
          u"Wersja środowiska Microsoft Edge WebView2 Runtime na tym komputerze jest zbyt stara, "
          u"aby wyświetlić tę dokumentację."},
         {THostText::RuntimeUnusable,
          u"Środowisko Microsoft Edge WebView2 Runtime na tym komputerze jest niekompletne lub nie "
          u"udało się go uruchomić."},
         {THostText::RuntimeInWindows11, u"System Windows 11 ma je wbudowane."},
         {THostText::RuntimeForWindows10,
          u"W systemie Windows 10 pobierz je ze strony pobierania firmy Microsoft dla środowiska "
          u"Microsoft Edge WebView2 Runtime."},
         {THostText::RuntimeByAdministrator,
          u"Jeśli nie możesz instalować programów na tym komputerze, poproś administratora o jego "
          u"zainstalowanie."},
     }),
     SearchTexts({
         {TSearchText::Placeholder, u"Przeszukaj dokumentację"},
         {TSearchText::Indexing, u"Indeksowanie dokumentacji…"},
         {TSearchText::IndexingProgress, u"Indeksowanie dokumentacji… %1 z %2 stron"},
         {TSearchText::NoPagesFound, u"Nie znaleziono stron"},
         {TSearchText::PagesOne, u"%1 strona"},
         {TSearchText::PagesFew, u"%1 strony"},
         {TSearchText::PagesMany, u"%1 stron"},
         {TSearchText::ShowingResultsFor, u"Wyniki dla %1"},
     })},
    {u"RUWW", u"ru", u"ru", TPlural::OneFewManyLikeRussian,
     HostTexts({
         {THostText::FindInPage, u"Найти на странице"},
         {THostText::NoMatches, u"Совпадений нет"},
         {THostText::MatchOf, u"%1 из %2"},
         {THostText::PreviousMatch, u"Предыдущее совпадение"},
         {THostText::NextMatch, u"Следующее совпадение"},
         {THostText::Close, u"Закрыть"},
         {THostText::CopyLinkAddress, u"Копировать адрес ссылки"},
         {THostText::Cut, u"Вырезать"},
         {THostText::Copy, u"Копировать"},
         {THostText::Paste, u"Вставить"},
         {THostText::SelectAll, u"Выделить всё"},
         {THostText::Back, u"Назад"},
         {THostText::Forward, u"Вперёд"},
         {THostText::Print, u"Печать…"},
         {THostText::PageNotOpened, u"Не удалось открыть эту страницу"},
         {THostText::FileLabel, u"Файл:"},
         {THostText::FolderLabel, u"Папка:"},
         {THostText::FileMissing, u"Файл не существует."},
         {THostText::FileUnreadable, u"Файл существует, но его нельзя прочитать."},
         {THostText::PageKeepsStopping, u"Эта страница постоянно перестаёт работать"},
         {THostText::StoppedSeveralTimes,
          u"Страница несколько раз подряд перестала работать и не была открыта снова."},
         {THostText::RestartMayHelp, u"Может помочь закрыть и снова запустить документацию."},
         {THostText::PressF5ToRetry, u"Нажмите F5, чтобы снова попробовать открыть страницу."},
         {THostText::SearchDocumentation, u"Поиск по документации…"},
         {THostText::OutsideDocumentation, u"Вне документации: %1"},
         {THostText::BackToDocumentation, u"Назад к документации"},
         {THostText::OpenInBrowser, u"Открыть в браузере"},
         {THostText::NotDownloadedHere, u"Файл «%1» нельзя скачать здесь."},
         {THostText::DocumentationMessage, u"Сообщение документации"},
         {THostText::FileOutsideFolder,
          u"Файл находится вне папки документации и здесь не открывается."},
         {THostText::RuntimeMissing,
          u"Эта документация отображается с помощью среды Microsoft Edge WebView2 Runtime, которая "
          u"не установлена на этом компьютере."},
         {THostText::RuntimeTooOld,
          u"Версия Microsoft Edge WebView2 Runtime на этом компьютере слишком старая, чтобы "
          u"показать эту документацию."},
         {THostText::RuntimeUnusable,
          u"Среда Microsoft Edge WebView2 Runtime на этом компьютере повреждена или не может быть "
          u"запущена."},
         {THostText::RuntimeInWindows11, u"В Windows 11 она уже есть."},
         {THostText::RuntimeForWindows10,
          u"Для Windows 10 скачайте её со страницы загрузки Microsoft для Microsoft Edge WebView2 "
          u"Runtime."},
         {THostText::RuntimeByAdministrator,
          u"Если вы не можете устанавливать программы на этом компьютере, попросите администратора "
          u"установить её."},
     }),
     SearchTexts({
         {TSearchText::Placeholder, u"Поиск по документации"},
         {TSearchText::Indexing, u"Индексирование документации…"},
         {TSearchText::IndexingProgress, u"Индексирование документации… %1 из %2 страниц"},
         {TSearchText::NoPagesFound, u"Страницы не найдены"},
         {TSearchText::PagesOne, u"%1 страница"},
         {TSearchText::PagesFew, u"%1 страницы"},
         {TSearchText::PagesMany, u"%1 страниц"},
         {TSearchText::ShowingResultsFor, u"Показаны результаты для %1"},
     })},
    {u"JAWW", u"ja", u"ja", TPlural::OneMany,
     HostTexts({
         {THostText::FindInPage, u"ページ内を検索"},
         {THostText::NoMatches, u"一致する項目はありません"},
         {THostText::MatchOf, u"%1 / %2 件"},
         {THostText::PreviousMatch, u"前の一致"},
         {THostText::NextMatch, u"次の一致"},
         {THostText::Close, u"閉じる"},
         {THostText::CopyLinkAddress, u"リンクのアドレスをコピー"},
         {THostText::Cut, u"切り取り"},
         {THostText::Copy, u"コピー"},
         {THostText::Paste, u"貼り付け"},
         {THostText::SelectAll, u"すべて選択"},
         {THostText::Back, u"戻る"},
         {THostText::Forward, u"進む"},
         {THostText::Print, u"印刷…"},
         {THostText::PageNotOpened, u"このページを開けませんでした"},
         {THostText::FileLabel, u"ファイル:"},
         {THostText::FolderLabel, u"フォルダー:"},
         {THostText::FileMissing, u"ファイルが存在しません。"},
         {THostText::FileUnreadable, u"ファイルは存在しますが、読み取れません。"},
         {THostText::PageKeepsStopping, u"このページは繰り返し停止しています"},
         {THostText::StoppedSeveralTimes,
          u"ページが続けて何度も動作を停止したため、再度開きませんでした。"},
         {THostText::RestartMayHelp,
          u"ドキュメントを閉じてから起動し直すと解決する場合があります。"},
         {THostText::PressF5ToRetry, u"F5 キーを押すと、ページをもう一度開きます。"},
         {THostText::SearchDocumentation, u"ドキュメントを検索…"},
         {THostText::OutsideDocumentation, u"ドキュメント外のページ: %1"},
         {THostText::BackToDocumentation, u"ドキュメントに戻る"},
         {THostText::OpenInBrowser, u"ブラウザーで開く"},
         {THostText::NotDownloadedHere, u"「%1」はここではダウンロードできません。"},
         {THostText::DocumentationMessage, u"ドキュメントからのメッセージ"},
         {THostText::FileOutsideFolder,
          u"ファイルはドキュメントのフォルダーの外にあるため、ここでは開きません。"},
         {THostText::RuntimeMissing,
          u"このドキュメントの表示には Microsoft Edge WebView2 "
          u"ランタイムが必要ですが、このコンピューターにはインストールされていません。"},
         {THostText::RuntimeTooOld,
          u"このコンピューターの Microsoft Edge WebView2 "
          u"ランタイムは古いため、このドキュメントを表示できません。"},
         {THostText::RuntimeUnusable,
          u"このコンピューターの Microsoft Edge WebView2 "
          u"ランタイムは不完全であるか、起動できませんでした。"},
         {THostText::RuntimeInWindows11, u"Windows 11 には標準で含まれています。"},
         {THostText::RuntimeForWindows10,
          u"Windows 10 では、Microsoft の Microsoft Edge WebView2 ランタイムのダウンロード "
          u"ページから入手してください。"},
         {THostText::RuntimeByAdministrator,
          u"このコンピューターにプログラムをインストールできない場合は、管理者にインストールを依頼"
          u"してください。"},
     }),
     SearchTexts({
         {TSearchText::Placeholder, u"ドキュメントを検索"},
         {TSearchText::Indexing, u"ドキュメントの索引を作成しています…"},
         {TSearchText::IndexingProgress,
          u"ドキュメントの索引を作成しています… %2 ページ中 %1 ページ"},
         {TSearchText::NoPagesFound, u"ページが見つかりません"},
         {TSearchText::PagesOne, u"%1 ページ"},
         {TSearchText::PagesFew, u"%1 ページ"},
         {TSearchText::PagesMany, u"%1 ページ"},
         {TSearchText::ShowingResultsFor, u"%1 の検索結果を表示しています"},
     })},
    {u"KOWW", u"ko", u"ko", TPlural::OneMany,
     HostTexts({
         {THostText::FindInPage, u"페이지에서 찾기"},
         {THostText::NoMatches, u"일치 항목 없음"},
         {THostText::MatchOf, u"%1/%2"},
         {THostText::PreviousMatch, u"이전 항목"},
         {THostText::NextMatch, u"다음 항목"},
         {THostText::Close, u"닫기"},
         {THostText::CopyLinkAddress, u"링크 주소 복사"},
         {THostText::Cut, u"잘라내기"},
         {THostText::Copy, u"복사"},
         {THostText::Paste, u"붙여넣기"},
         {THostText::SelectAll, u"모두 선택"},
         {THostText::Back, u"뒤로"},
         {THostText::Forward, u"앞으로"},
         {THostText::Print, u"인쇄…"},
         {THostText::PageNotOpened, u"이 페이지를 열 수 없습니다"},
         {THostText::FileLabel, u"파일:"},
         {THostText::FolderLabel, u"폴더:"},
         {THostText::FileMissing, u"파일이 없습니다."},
         {THostText::FileUnreadable, u"파일이 있지만 읽을 수 없습니다."},
         {THostText::PageKeepsStopping, u"이 페이지가 계속 중단됩니다"},
         {THostText::StoppedSeveralTimes,
          u"페이지가 여러 번 연속으로 작동을 멈춰 다시 열지 않았습니다."},
         {THostText::RestartMayHelp, u"문서를 닫았다가 다시 시작하면 도움이 될 수 있습니다."},
         {THostText::PressF5ToRetry, u"페이지를 다시 열려면 F5 키를 누르세요."},
         {THostText::SearchDocumentation, u"문서 검색…"},
         {THostText::OutsideDocumentation, u"문서 밖의 페이지: %1"},
         {THostText::BackToDocumentation, u"문서로 돌아가기"},
         {THostText::OpenInBrowser, u"브라우저에서 열기"},
         {THostText::NotDownloadedHere, u"여기에서는 “%1” 파일을 다운로드할 수 없습니다."},
         {THostText::DocumentationMessage, u"설명서 메시지"},
         {THostText::FileOutsideFolder, u"파일이 문서 폴더 밖에 있어 여기에서 열지 않습니다."},
         {THostText::RuntimeMissing,
          u"이 문서는 Microsoft Edge WebView2 런타임으로 표시되지만, 이 컴퓨터에는 설치되어 있지 "
          u"않습니다."},
         {THostText::RuntimeTooOld,
          u"이 컴퓨터의 Microsoft Edge WebView2 런타임이 너무 오래되어 이 문서를 표시할 수 "
          u"없습니다."},
         {THostText::RuntimeUnusable,
          u"이 컴퓨터의 Microsoft Edge WebView2 런타임이 불완전하거나 시작할 수 없습니다."},
         {THostText::RuntimeInWindows11, u"Windows 11에는 기본으로 포함되어 있습니다."},
         {THostText::RuntimeForWindows10,
          u"Windows 10에서는 Microsoft의 Microsoft Edge WebView2 런타임 다운로드 페이지에서 "
          u"받으세요."},
         {THostText::RuntimeByAdministrator,
          u"이 컴퓨터에 프로그램을 설치할 수 없다면 관리자에게 설치를 요청하세요."},
     }),
     SearchTexts({
         {TSearchText::Placeholder, u"문서 검색"},
         {TSearchText::Indexing, u"문서 색인을 만드는 중…"},
         {TSearchText::IndexingProgress, u"문서 색인을 만드는 중… %2페이지 중 %1페이지"},
         {TSearchText::NoPagesFound, u"찾은 페이지가 없습니다"},
         {TSearchText::PagesOne, u"%1페이지"},
         {TSearchText::PagesFew, u"%1페이지"},
         {TSearchText::PagesMany, u"%1페이지"},
         {TSearchText::ShowingResultsFor, u"%1에 대한 결과 표시 중"},
     })},
    {u"ZHCN", u"zh-CN", u"zh_CN", TPlural::OneMany,
     HostTexts({
         {THostText::FindInPage, u"在页面中查找"},
         {THostText::NoMatches, u"无匹配项"},
         {THostText::MatchOf, u"第 %1 项，共 %2 项"},
         {THostText::PreviousMatch, u"上一个匹配项"},
         {THostText::NextMatch, u"下一个匹配项"},
         {THostText::Close, u"关闭"},
         {THostText::CopyLinkAddress, u"复制链接地址"},
         {THostText::Cut, u"剪切"},
         {THostText::Copy, u"复制"},
         {THostText::Paste, u"粘贴"},
         {THostText::SelectAll, u"全选"},
         {THostText::Back, u"后退"},
         {THostText::Forward, u"前进"},
         {THostText::Print, u"打印…"},
         {THostText::PageNotOpened, u"无法打开此页面"},
         {THostText::FileLabel, u"文件："},
         {THostText::FolderLabel, u"文件夹："},
         {THostText::FileMissing, u"该文件不存在。"},
         {THostText::FileUnreadable, u"该文件存在，但无法读取。"},
         {THostText::PageKeepsStopping, u"此页面反复停止运行"},
         {THostText::StoppedSeveralTimes, u"该页面连续多次停止运行，未再次打开。"},
         {THostText::RestartMayHelp, u"关闭并重新启动文档可能会有所帮助。"},
         {THostText::PressF5ToRetry, u"按 F5 可再次尝试打开该页面。"},
         {THostText::SearchDocumentation, u"搜索文档…"},
         {THostText::OutsideDocumentation, u"文档之外的页面：%1"},
         {THostText::BackToDocumentation, u"返回文档"},
         {THostText::OpenInBrowser, u"在浏览器中打开"},
         {THostText::NotDownloadedHere, u"无法在此下载“%1”。"},
         {THostText::DocumentationMessage, u"文档消息"},
         {THostText::FileOutsideFolder, u"该文件位于文档文件夹之外，不在此处打开。"},
         {THostText::RuntimeMissing,
          u"此文档需要 Microsoft Edge WebView2 运行时才能显示，但此计算机上未安装。"},
         {THostText::RuntimeTooOld,
          u"此计算机上的 Microsoft Edge WebView2 运行时版本过旧，无法显示此文档。"},
         {THostText::RuntimeUnusable,
          u"此计算机上的 Microsoft Edge WebView2 运行时不完整或无法启动。"},
         {THostText::RuntimeInWindows11, u"Windows 11 已自带该运行时。"},
         {THostText::RuntimeForWindows10,
          u"在 Windows 10 上，请从 Microsoft 的 Microsoft Edge WebView2 运行时下载页面获取。"},
         {THostText::RuntimeByAdministrator, u"如果你无法在此计算机上安装程序，请让管理员安装。"},
     }),
     SearchTexts({
         {TSearchText::Placeholder, u"搜索文档"},
         {TSearchText::Indexing, u"正在为文档建立索引…"},
         {TSearchText::IndexingProgress, u"正在为文档建立索引… 第 %1 页，共 %2 页"},
         {TSearchText::NoPagesFound, u"未找到页面"},
         {TSearchText::PagesOne, u"%1 个页面"},
         {TSearchText::PagesFew, u"%1 个页面"},
         {TSearchText::PagesMany, u"%1 个页面"},
         {TSearchText::ShowingResultsFor, u"显示 %1 的搜索结果"},
     })},
    {u"ZHTW", u"zh-TW", u"zh_TW", TPlural::OneMany,
     HostTexts({
         {THostText::FindInPage, u"在頁面中尋找"},
         {THostText::NoMatches, u"沒有相符項目"},
         {THostText::MatchOf, u"第 %1 項，共 %2 項"},
         {THostText::PreviousMatch, u"上一個相符項目"},
         {THostText::NextMatch, u"下一個相符項目"},
         {THostText::Close, u"關閉"},
         {THostText::CopyLinkAddress, u"複製連結網址"},
         {THostText::Cut, u"剪下"},
         {THostText::Copy, u"複製"},
         {THostText::Paste, u"貼上"},
         {THostText::SelectAll, u"全選"},
         {THostText::Back, u"上一頁"},
         {THostText::Forward, u"下一頁"},
         {THostText::Print, u"列印…"},
         {THostText::PageNotOpened, u"無法開啟此頁面"},
         {THostText::FileLabel, u"檔案："},
         {THostText::FolderLabel, u"資料夾："},
         {THostText::FileMissing, u"該檔案不存在。"},
         {THostText::FileUnreadable, u"該檔案存在，但無法讀取。"},
         {THostText::PageKeepsStopping, u"此頁面一再停止運作"},
         {THostText::StoppedSeveralTimes, u"此頁面連續多次停止運作，因此未再次開啟。"},
         {THostText::RestartMayHelp, u"關閉並重新啟動文件可能會有幫助。"},
         {THostText::PressF5ToRetry, u"按 F5 可再次嘗試開啟此頁面。"},
         {THostText::SearchDocumentation, u"搜尋文件…"},
         {THostText::OutsideDocumentation, u"文件之外的頁面：%1"},
         {THostText::BackToDocumentation, u"返回文件"},
         {THostText::OpenInBrowser, u"在瀏覽器中開啟"},
         {THostText::NotDownloadedHere, u"無法在此下載「%1」。"},
         {THostText::DocumentationMessage, u"文件訊息"},
         {THostText::FileOutsideFolder, u"該檔案位於文件資料夾之外，不會在此開啟。"},
         {THostText::RuntimeMissing,
          u"此文件需要 Microsoft Edge WebView2 執行階段才能顯示，但這部電腦未安裝。"},
         {THostText::RuntimeTooOld,
          u"這部電腦上的 Microsoft Edge WebView2 執行階段版本太舊，無法顯示此文件。"},
         {THostText::RuntimeUnusable,
          u"這部電腦上的 Microsoft Edge WebView2 執行階段不完整或無法啟動。"},
         {THostText::RuntimeInWindows11, u"Windows 11 已內建此執行階段。"},
         {THostText::RuntimeForWindows10,
          u"在 Windows 10 上，請從 Microsoft 的 Microsoft Edge WebView2 執行階段下載頁面取得。"},
         {THostText::RuntimeByAdministrator,
          u"如果您無法在這部電腦上安裝程式，請洽系統管理員安裝。"},
     }),
     SearchTexts({
         {TSearchText::Placeholder, u"搜尋文件"},
         {TSearchText::Indexing, u"正在為文件建立索引…"},
         {TSearchText::IndexingProgress, u"正在為文件建立索引… 第 %1 頁，共 %2 頁"},
         {TSearchText::NoPagesFound, u"找不到頁面"},
         {TSearchText::PagesOne, u"%1 個頁面"},
         {TSearchText::PagesFew, u"%1 個頁面"},
         {TSearchText::PagesMany, u"%1 個頁面"},
         {TSearchText::ShowingResultsFor, u"顯示 %1 的搜尋結果"},
     })},
};

}  // namespace

// Gives the languages in table order, with English first, for code that has to go through all of
// them. The span looks straight into the constant table: nothing is copied, it stays valid for the
// whole run, and its elements cannot be changed through it.
std::span<const THostLanguage> HostLanguages() {
  // The length is taken from the array itself, so a language added to the table appears here
  // without a second place to update.
  return kLanguages;
}

// Finds a language by its documentation code, such as "DEWW" for German. Codes are compared
// exactly, so "deww" or the page language "de" would not match. The result refers to an entry of
// the constant table, so callers may keep the reference, and there is no failure to handle: an
// unknown code still gives a complete language.
const THostLanguage& HostLanguage(std::u16string_view code) {
  // The loop variable must be a reference: the function returns it, and a copy would be gone once
  // the loop ended. A plain walk through the table is enough for a list of this length.
  for (const THostLanguage& language : kLanguages)
    if (language.code == code) return language;
  // An unknown or empty code ends here and gets the first entry, which is English. The table's
  // order carries meaning for that reason: putting another language first would change what
  // readers with an unlisted language see.
  return kLanguages[0];
}

// The host's words follow the same choice as the documentation: the code comes from
// DocumentationLanguageCode, not from a rule of its own, so the menus and the pages do not pick
// their languages separately.
const THostLanguage& HostLanguage(const TLocaleServices& locale) {
  // The code goes through the lookup by code above, so a code the table has no texts for falls
  // back to English there.
  return HostLanguage(DocumentationLanguageCode(locale));
}

namespace {

// Replaces %1 and %2 at once, so that a number or a word put in is never read as a
// placeholder.
std::u16string Fill(std::u16string_view pattern, std::u16string_view first,
                    std::u16string_view second = {}) {
  // Built up afresh from left to right while `pattern` is only read. What has been put in is not
  // looked at again, which is what keeps inserted text from being taken for a placeholder: "%1 of
  // %2" with "3" and "12" becomes "3 of 12", and a first value of "a%2" would stay "a%2".
  std::u16string text;
  // Goes by position and not by a fixed order of placeholders, so a translation may turn them
  // round. The Japanese progress text names %2 before %1 and still gets the right number in each
  // place.
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // The length test comes before the look at the next character, so a "%" at the very end is
    // copied and nothing beyond the pattern is read. A "%" followed by anything but 1 or 2 is
    // ordinary text too, so "100 %" needs no escaping. Only one digit is read: "%10" would give
    // the first value followed by "0".
    if (pattern[i] == u'%' && i + 1 < pattern.size() &&
        (pattern[i + 1] == u'1' || pattern[i + 1] == u'2')) {
      // A placeholder may appear more than once and is filled each time. Where a caller gives no
      // second value, `second` is empty and a %2 in the pattern would simply vanish, so patterns
      // with both placeholders need a caller that passes both.
      text += pattern[i + 1] == u'1' ? first : second;
      // Steps over the digit, and the loop's own step then moves on from there. Without it the
      // digit would be copied after the value, and "%1 pages" with 5 would read "51 pages".
      ++i;
    } else {
      // Copies one UTF-16 unit at a time. That is harmless for characters made of two units, as
      // both are copied in turn and neither can equal "%".
      text += pattern[i];
    }
  }
  // The result owns its characters, so it does not depend on the pattern or on the values, which
  // may be temporaries of the caller.
  return text;
}

}  // namespace

// For host texts with a single placeholder, such as NotDownloadedHere: with "a.zip" the English
// text reads “a.zip” cannot be downloaded here. A text without a placeholder comes back unchanged
// and the value is dropped. MatchOf has two placeholders and belongs to MatchCount.
std::u16string HostTextWith(const THostLanguage& language, THostText text,
                            std::u16string_view value) {
  // The value goes in exactly as given, neither shortened nor escaped. The result is plain text,
  // so putting it into a page of HTML needs EscapeHtml first, as the host's pages do with their
  // texts.
  return Fill(language[text], value);
}

// Words the position among the matches of a search in the page: 3 and 12 give "3 of 12" in English
// and "3/12" in Korean. The order and the words around the numbers come from the language's
// pattern. Zero matches give "0 of 0" here; the NoMatches text is a separate one that the caller
// has to choose.
std::u16string MatchCount(const THostLanguage& language, int active, int total) {
  // Negative numbers are raised to 0 before the cast. Cast as it is, -1 would become the largest
  // 64-bit value and show as a number of twenty digits. `active` is not compared with `total`, so
  // the caller answers for the two fitting together.
  return Fill(language[THostText::MatchOf],
              ToDecimal(static_cast<std::uint64_t>(active < 0 ? 0 : active)),
              ToDecimal(static_cast<std::uint64_t>(total < 0 ? 0 : total)));
}

// Gives the text as it stands in the table, with %1 and %2 still in it. That suits texts without
// placeholders, such as NoPagesFound; the ones with numbers or words go through the functions
// below, which fill them.
std::u16string_view SearchText(const THostLanguage& language, TSearchText text) {
  // The view points at the literal in the table, so for a language from HostLanguages or
  // HostLanguage it stays valid for the whole run and needs no copy.
  return language[text];
}

// Picks the plural form by the language's rule, then puts the number in. For 1, 3, 5, 21 and 22
// English uses one, many, many, many, many; Polish one, few, many, many, few; Russian one, few,
// many, one, few. Zero takes the many form under all three rules: "0 pages".
std::u16string SearchPageCount(const THostLanguage& language, std::size_t count) {
  // The last two digits, despite the name: 112 gives 12. They are needed because 11 to 14 are
  // exceptions in Polish and Russian, and the exceptions return in every hundred.
  const std::size_t tens = count % 100;
  // The last digit, which decides the form in Russian and separates few from many in Polish: 22
  // gives 2, and so does 12, which is why `tens` is needed beside it.
  const std::size_t ones = count % 10;
  // True for numbers ending in 2, 3 or 4 except those ending in 12, 13 or 14. So 3, 24 and 102 are
  // few, while 13 and 112 are not: for 112 `ones` is 2, but `tens` is 12 and lies in the excluded
  // range.
  const bool few = ones >= 2 && ones <= 4 && (tens < 12 || tens > 14);
  // The starting point is the simple rule, one form for exactly 1 and another for everything else.
  // Languages marked OneMany keep it, so `few` has no effect on them; the branches below change it
  // only for the two other rules.
  TSearchText form = count == 1 ? TSearchText::PagesOne : TSearchText::PagesMany;
  // Replaces the starting form entirely, since Russian uses the singular for more than the number
  // 1. The Polish rule below only adds the few form to the simple one, so it can leave the
  // starting form in place.
  if (language.plural == TPlural::OneFewManyLikeRussian) {
    // The singular goes with every number ending in 1 except those ending in 11: 21 and 101 take
    // "страница", 11 and 111 take "страниц". Here Russian and Polish part, as Polish keeps its
    // singular for 1 alone and gives 21 the many form.
    form = ones == 1 && tens != 11 ? TSearchText::PagesOne
           : few                   ? TSearchText::PagesFew
                                   : TSearchText::PagesMany;
  } else if (language.plural == TPlural::OneFewMany && count != 1 && few) {
    // Reached with 2, 3, 4, 22 and the like, giving "22 strony"; numbers such as 5, 12 and 21 keep
    // the many form, "21 stron".
    form = TSearchText::PagesFew;
  }
  // The full count is shown, not the digits that chose the form. Every form carries a %1, also the
  // singular, so a count of 1 reads "1 page".
  return Fill(SearchText(language, form), ToDecimal(count));
}

// Words how far the indexing has come, for example "Indexing the documentation… 40 of 200 pages".
// The counts are unsigned, so the raising to 0 that MatchCount needs has no place here.
std::u16string SearchProgress(const THostLanguage& language, std::size_t done, std::size_t total) {
  // %1 stands for the pages done and %2 for the total in all languages. A translation that names
  // the total first, as the Korean one does, turns the placeholders round in its text; swapping
  // the arguments here would break every language at once.
  return Fill(SearchText(language, TSearchText::IndexingProgress), ToDecimal(done),
              ToDecimal(total));
}

// Names the words whose results are being shown, in the language's own sentence. They may hold
// anything the reader can type: a "%1" among them is shown as typed, because Fill does not read
// inserted text again.
std::u16string SearchShowingFor(const THostLanguage& language, std::u16string_view words) {
  // The words are copied into the result, so the view passed in needs to last only for this call.
  // As in HostTextWith they are not escaped, and a caller that shows them in HTML has to do so.
  return Fill(SearchText(language, TSearchText::ShowingResultsFor), words);
}

}  // namespace dochost
