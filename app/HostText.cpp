/*
 * Holds the host's translated words in two constant tables and builds finished phrases from them.
 * HostLanguage turns a code, or the code resolved from the user's locale, into a table entry,
 * which the other functions then take. Fixed texts are read straight from that entry, while the
 * search panel's words come from the second table, found through the entry's code. Strings belong
 * to their enumerators by position alone, so an enumerator added in the middle needs its string at
 * the same place in each language, or the later texts shift.
 */
#include "app/HostText.h"

#include "app/Text.h"
#include "language/LanguageUtility.h"

namespace dochost {

namespace {

// In THostText's order.
constexpr THostLanguage kLanguages[] = {
    {u"ENWW",
     u"en",
     u"en",
     {u"Find in page",
      u"No matches",
      u"%1 of %2",
      u"Previous match",
      u"Next match",
      u"Close",
      u"Copy link address",
      u"Cut",
      u"Copy",
      u"Paste",
      u"Select all",
      u"Back",
      u"Forward",
      u"Print…",
      u"This page could not be opened",
      u"File:",
      u"Folder:",
      u"It does not exist.",
      u"It exists but cannot be read.",
      u"This page keeps stopping",
      u"The page stopped working several times in a row and was not opened again.",
      u"Closing and starting the documentation again may help.",
      u"Press F5 to try the page again.",
      u"Search the documentation…",
      u"Outside the documentation: %1",
      u"Back to the documentation",
      u"Open in your browser",
      u"“%1” cannot be downloaded here.",
      u"Message from the documentation"}},
    {u"DEWW",
     u"de",
     u"de",
     {u"Auf der Seite suchen",
      u"Keine Treffer",
      u"%1 von %2",
      u"Vorheriger Treffer",
      u"Nächster Treffer",
      u"Schließen",
      u"Linkadresse kopieren",
      u"Ausschneiden",
      u"Kopieren",
      u"Einfügen",
      u"Alles auswählen",
      u"Zurück",
      u"Vorwärts",
      u"Drucken…",
      u"Diese Seite konnte nicht geöffnet werden",
      u"Datei:",
      u"Ordner:",
      u"Sie existiert nicht.",
      u"Sie existiert, kann aber nicht gelesen werden.",
      u"Diese Seite stürzt immer wieder ab",
      u"Die Seite hat mehrmals hintereinander aufgehört zu funktionieren und wurde nicht "
      u"erneut geöffnet.",
      u"Es kann helfen, die Dokumentation zu schließen und neu zu starten.",
      u"Drücken Sie F5, um die Seite erneut zu laden.",
      u"Dokumentation durchsuchen…",
      u"Außerhalb der Dokumentation: %1",
      u"Zurück zur Dokumentation",
      u"In Ihrem Browser öffnen",
      u"„%1“ kann hier nicht heruntergeladen werden.",
      u"Meldung der Dokumentation"}},
    {u"FRWW",
     u"fr",
     u"fr",
     {u"Rechercher dans la page",
      u"Aucun résultat",
      u"%1 sur %2",
      u"Résultat précédent",
      u"Résultat suivant",
      u"Fermer",
      u"Copier l’adresse du lien",
      u"Couper",
      u"Copier",
      u"Coller",
      u"Tout sélectionner",
      u"Précédent",
      u"Suivant",
      u"Imprimer…",
      u"Impossible d’ouvrir cette page",
      u"Fichier :",
      u"Dossier :",
      u"Il n’existe pas.",
      u"Il existe mais ne peut pas être lu.",
      u"Cette page s’arrête sans cesse",
      u"La page a cessé de fonctionner plusieurs fois de suite et n’a pas été rouverte.",
      u"Fermer puis relancer la documentation peut aider.",
      u"Appuyez sur F5 pour réessayer d’ouvrir la page.",
      u"Rechercher dans la documentation…",
      u"Hors de la documentation : %1",
      u"Retour à la documentation",
      u"Ouvrir dans votre navigateur",
      u"« %1 » ne peut pas être téléchargé ici.",
      u"Message de la documentation"}},
    {u"ESWW",
     u"es",
     u"es",
     {u"Buscar en la página",
      u"Sin coincidencias",
      u"%1 de %2",
      u"Coincidencia anterior",
      u"Coincidencia siguiente",
      u"Cerrar",
      u"Copiar dirección del enlace",
      u"Cortar",
      u"Copiar",
      u"Pegar",
      u"Seleccionar todo",
      u"Atrás",
      u"Adelante",
      u"Imprimir…",
      u"No se pudo abrir esta página",
      u"Archivo:",
      u"Carpeta:",
      u"No existe.",
      u"Existe, pero no se puede leer.",
      u"Esta página se detiene una y otra vez",
      u"La página dejó de funcionar varias veces seguidas y no se volvió a abrir.",
      u"Puede ayudar cerrar la documentación y volver a iniciarla.",
      u"Pulse F5 para volver a intentar abrir la página.",
      u"Buscar en la documentación…",
      u"Fuera de la documentación: %1",
      u"Volver a la documentación",
      u"Abrir en su navegador",
      u"«%1» no se puede descargar aquí.",
      u"Mensaje de la documentación"}},
    {u"ITWW",
     u"it",
     u"it",
     {u"Trova nella pagina",
      u"Nessun risultato",
      u"%1 di %2",
      u"Risultato precedente",
      u"Risultato successivo",
      u"Chiudi",
      u"Copia indirizzo link",
      u"Taglia",
      u"Copia",
      u"Incolla",
      u"Seleziona tutto",
      u"Indietro",
      u"Avanti",
      u"Stampa…",
      u"Impossibile aprire questa pagina",
      u"File:",
      u"Cartella:",
      u"Non esiste.",
      u"Esiste ma non può essere letto.",
      u"Questa pagina continua a bloccarsi",
      u"La pagina ha smesso di funzionare più volte di seguito e non è stata riaperta.",
      u"Chiudere e riavviare la documentazione può essere d’aiuto.",
      u"Premere F5 per riprovare ad aprire la pagina.",
      u"Cerca nella documentazione…",
      u"Fuori dalla documentazione: %1",
      u"Torna alla documentazione",
      u"Apri nel browser",
      u"«%1» non può essere scaricato qui.",
      u"Messaggio della documentazione"}},
    {u"PTWW",
     u"pt",
     u"pt_BR",
     {u"Localizar na página",
      u"Nenhuma correspondência",
      u"%1 de %2",
      u"Correspondência anterior",
      u"Próxima correspondência",
      u"Fechar",
      u"Copiar endereço do link",
      u"Recortar",
      u"Copiar",
      u"Colar",
      u"Selecionar tudo",
      u"Voltar",
      u"Avançar",
      u"Imprimir…",
      u"Não foi possível abrir esta página",
      u"Arquivo:",
      u"Pasta:",
      u"O arquivo não existe.",
      u"O arquivo existe, mas não pode ser lido.",
      u"Esta página continua parando",
      u"A página parou de funcionar várias vezes seguidas e não foi aberta novamente.",
      u"Fechar e iniciar a documentação novamente pode ajudar.",
      u"Pressione F5 para tentar abrir a página novamente.",
      u"Pesquisar na documentação…",
      u"Fora da documentação: %1",
      u"Voltar à documentação",
      u"Abrir no seu navegador",
      u"“%1” não pode ser baixado aqui.",
      u"Mensagem da documentação"}},
    {u"NLWW",
     u"nl",
     u"nl",
     {u"Zoeken op pagina",
      u"Geen overeenkomsten",
      u"%1 van %2",
      u"Vorige overeenkomst",
      u"Volgende overeenkomst",
      u"Sluiten",
      u"Linkadres kopiëren",
      u"Knippen",
      u"Kopiëren",
      u"Plakken",
      u"Alles selecteren",
      u"Terug",
      u"Vooruit",
      u"Afdrukken…",
      u"Deze pagina kan niet worden geopend",
      u"Bestand:",
      u"Map:",
      u"Het bestaat niet.",
      u"Het bestaat, maar kan niet worden gelezen.",
      u"Deze pagina blijft vastlopen",
      u"De pagina is meerdere keren achter elkaar gestopt en is niet opnieuw geopend.",
      u"Het kan helpen de documentatie te sluiten en opnieuw te starten.",
      u"Druk op F5 om de pagina opnieuw te proberen.",
      u"Documentatie doorzoeken…",
      u"Buiten de documentatie: %1",
      u"Terug naar de documentatie",
      u"Openen in uw browser",
      u"‘%1’ kan hier niet worden gedownload.",
      u"Bericht van de documentatie"}},
    {u"PLWW",
     u"pl",
     u"pl",
     {u"Znajdź na stronie",
      u"Brak wyników",
      u"%1 z %2",
      u"Poprzedni wynik",
      u"Następny wynik",
      u"Zamknij",
      u"Kopiuj adres linku",
      u"Wytnij",
      u"Kopiuj",
      u"Wklej",
      u"Zaznacz wszystko",
      u"Wstecz",
      u"Dalej",
      u"Drukuj…",
      u"Nie można otworzyć tej strony",
      u"Plik:",
      u"Folder:",
      u"Nie istnieje.",
      u"Istnieje, ale nie można go odczytać.",
      u"Ta strona ciągle przestaje działać",
      u"Strona kilka razy z rzędu przestała działać i nie została ponownie otwarta.",
      u"Zamknięcie i ponowne uruchomienie dokumentacji może pomóc.",
      u"Naciśnij F5, aby ponownie spróbować otworzyć stronę.",
      u"Przeszukaj dokumentację…",
      u"Poza dokumentacją: %1",
      u"Wróć do dokumentacji",
      u"Otwórz w przeglądarce",
      u"Nie można tutaj pobrać pliku „%1”.",
      u"Komunikat dokumentacji"}},
    {u"RUWW",
     u"ru",
     u"ru",
     {u"Найти на странице",
      u"Совпадений нет",
      u"%1 из %2",
      u"Предыдущее совпадение",
      u"Следующее совпадение",
      u"Закрыть",
      u"Копировать адрес ссылки",
      u"Вырезать",
      u"Копировать",
      u"Вставить",
      u"Выделить всё",
      u"Назад",
      u"Вперёд",
      u"Печать…",
      u"Не удалось открыть эту страницу",
      u"Файл:",
      u"Папка:",
      u"Файл не существует.",
      u"Файл существует, но его нельзя прочитать.",
      u"Эта страница постоянно перестаёт работать",
      u"Страница несколько раз подряд перестала работать и не была открыта снова.",
      u"Может помочь закрыть и снова запустить документацию.",
      u"Нажмите F5, чтобы снова попробовать открыть страницу.",
      u"Поиск по документации…",
      u"Вне документации: %1",
      u"Назад к документации",
      u"Открыть в браузере",
      u"Файл «%1» нельзя скачать здесь.",
      u"Сообщение документации"}},
    {u"JAWW",
     u"ja",
     u"ja",
     {u"ページ内を検索",
      u"一致する項目はありません",
      u"%1 / %2 件",
      u"前の一致",
      u"次の一致",
      u"閉じる",
      u"リンクのアドレスをコピー",
      u"切り取り",
      u"コピー",
      u"貼り付け",
      u"すべて選択",
      u"戻る",
      u"進む",
      u"印刷…",
      u"このページを開けませんでした",
      u"ファイル:",
      u"フォルダー:",
      u"ファイルが存在しません。",
      u"ファイルは存在しますが、読み取れません。",
      u"このページは繰り返し停止しています",
      u"ページが続けて何度も動作を停止したため、再度開きませんでした。",
      u"ドキュメントを閉じてから起動し直すと解決する場合があります。",
      u"F5 キーを押すと、ページをもう一度開きます。",
      u"ドキュメントを検索…",
      u"ドキュメント外のページ: %1",
      u"ドキュメントに戻る",
      u"ブラウザーで開く",
      u"「%1」はここではダウンロードできません。",
      u"ドキュメントからのメッセージ"}},
    {u"KOWW",
     u"ko",
     u"ko",
     {u"페이지에서 찾기",
      u"일치 항목 없음",
      u"%1/%2",
      u"이전 항목",
      u"다음 항목",
      u"닫기",
      u"링크 주소 복사",
      u"잘라내기",
      u"복사",
      u"붙여넣기",
      u"모두 선택",
      u"뒤로",
      u"앞으로",
      u"인쇄…",
      u"이 페이지를 열 수 없습니다",
      u"파일:",
      u"폴더:",
      u"파일이 없습니다.",
      u"파일이 있지만 읽을 수 없습니다.",
      u"이 페이지가 계속 중단됩니다",
      u"페이지가 여러 번 연속으로 작동을 멈춰 다시 열지 않았습니다.",
      u"문서를 닫았다가 다시 시작하면 도움이 될 수 있습니다.",
      u"페이지를 다시 열려면 F5 키를 누르세요.",
      u"문서 검색…",
      u"문서 밖의 페이지: %1",
      u"문서로 돌아가기",
      u"브라우저에서 열기",
      u"여기에서는 “%1” 파일을 다운로드할 수 없습니다.",
      u"설명서 메시지"}},
    {u"ZHCN",
     u"zh-CN",
     u"zh_CN",
     {u"在页面中查找",
      u"无匹配项",
      u"第 %1 项，共 %2 项",
      u"上一个匹配项",
      u"下一个匹配项",
      u"关闭",
      u"复制链接地址",
      u"剪切",
      u"复制",
      u"粘贴",
      u"全选",
      u"后退",
      u"前进",
      u"打印…",
      u"无法打开此页面",
      u"文件：",
      u"文件夹：",
      u"该文件不存在。",
      u"该文件存在，但无法读取。",
      u"此页面反复停止运行",
      u"该页面连续多次停止运行，未再次打开。",
      u"关闭并重新启动文档可能会有所帮助。",
      u"按 F5 可再次尝试打开该页面。",
      u"搜索文档…",
      u"文档之外的页面：%1",
      u"返回文档",
      u"在浏览器中打开",
      u"无法在此下载“%1”。",
      u"文档消息"}},
    {u"ZHTW",
     u"zh-TW",
     u"zh_TW",
     {u"在頁面中尋找",
      u"沒有相符項目",
      u"第 %1 項，共 %2 項",
      u"上一個相符項目",
      u"下一個相符項目",
      u"關閉",
      u"複製連結網址",
      u"剪下",
      u"複製",
      u"貼上",
      u"全選",
      u"上一頁",
      u"下一頁",
      u"列印…",
      u"無法開啟此頁面",
      u"檔案：",
      u"資料夾：",
      u"該檔案不存在。",
      u"該檔案存在，但無法讀取。",
      u"此頁面一再停止運作",
      u"此頁面連續多次停止運作，因此未再次開啟。",
      u"關閉並重新啟動文件可能會有幫助。",
      u"按 F5 可再次嘗試開啟此頁面。",
      u"搜尋文件…",
      u"文件之外的頁面：%1",
      u"返回文件",
      u"在瀏覽器中開啟",
      u"無法在此下載「%1」。",
      u"文件訊息"}},
};

}  // namespace

// The span refers to the constant table itself, so nothing is copied and it stays valid for the
// whole run.
std::span<const THostLanguage> HostLanguages() {
  return kLanguages;
}

// Compares codes exactly, so case matters: DEWW gives German, while deww or an empty code gives
// English. The reference points into the constant table, so callers may keep it, and there is no
// result that stands for failure.
const THostLanguage& HostLanguage(std::u16string_view code) {
  for (const THostLanguage& language : kLanguages)
    if (language.code == code) return language;
  // The fallback goes by position, not by the code ENWW, so another language moved to the front
  // would become the one that unknown codes get.
  return kLanguages[0];
}

// Hands the resolved code to the overload above, so a documentation language without words in the
// table still ends in English.
const THostLanguage& HostLanguage(const TLocaleServices& locale) {
  return HostLanguage(DocumentationLanguageCode(locale));
}

// Works on a copy of the pattern and replaces only the first %1; a text without one comes back
// unchanged. %2 is not handled here, which is why MatchOf has a function of its own.
// NotDownloadedHere with manual.zip gives “manual.zip” cannot be downloaded here.
std::u16string HostTextWith(const THostLanguage& language, THostText text,
                            std::u16string_view value) {
  std::u16string result(language[text]);
  // Put in once: the value is never read as a placeholder itself.
  if (const auto at = result.find(u"%1"); at != std::u16string::npos) result.replace(at, 2, value);
  return result;
}

// Finds both placeholders in the untouched pattern, then replaces the right-hand one first, so
// that the saved position of the other stays valid. A translation may therefore name the two
// numbers in either order.
std::u16string MatchCount(const THostLanguage& language, int active, int total) {
  std::u16string text(language[THostText::MatchOf]);
  // Both numbers are put in at once: a number is never read as a placeholder.
  const auto first = text.find(u"%1");
  const auto second = text.find(u"%2");
  // A pattern that lacks either placeholder is returned as it stands, with no number in it;
  // replace would throw for the position npos.
  if (first == std::u16string::npos || second == std::u16string::npos) return text;
  // A negative number is shown as 0. Cast directly, -1 would become 18446744073709551615.
  const std::u16string a = ToDecimal(static_cast<std::uint64_t>(active < 0 ? 0 : active));
  const std::u16string b = ToDecimal(static_cast<std::uint64_t>(total < 0 ? 0 : total));
  // In the English pattern %1 is at 0 and %2 at 6, so 3 and 12 give "%1 of 12" and then "3 of 12".
  // Putting in 100 at 0 first would move %2 to 7 and make the saved 6 wrong.
  if (first < second) {
    text.replace(second, 2, b);
    text.replace(first, 2, a);
  } else {
    // For a pattern that names the total first; those in the table above have %1 first. Here %1 is
    // the right-hand one, so it is replaced before %2.
    text.replace(first, 2, a);
    text.replace(second, 2, b);
  }
  return text;
}

// The search panel's words.

namespace {

// One language's search words, tied to its THostLanguage only by the code. A language left out of
// this table gets English search words while its other texts stay translated.
struct TSearchLanguage {
  std::u16string_view code;
  // Indexed by the number of the TSearchText. Too many strings do not compile, but too few leave
  // empty texts at the end.
  std::array<std::u16string_view, kSearchTextCount> texts;
};

// In TSearchText's order.
constexpr TSearchLanguage kSearchLanguages[] = {
    {u"ENWW",
     {u"Search the documentation", u"Indexing the documentation…",
      u"Indexing the documentation… %1 of %2 pages", u"No pages found", u"%1 page", u"%1 pages",
      u"%1 pages", u"Showing results for %1"}},
    {u"DEWW",
     {u"Dokumentation durchsuchen", u"Die Dokumentation wird indiziert…",
      u"Die Dokumentation wird indiziert… %1 von %2 Seiten", u"Keine Seiten gefunden", u"%1 Seite",
      u"%1 Seiten", u"%1 Seiten", u"Ergebnisse für %1"}},
    {u"FRWW",
     {u"Rechercher dans la documentation", u"Indexation de la documentation…",
      u"Indexation de la documentation… %1 pages sur %2", u"Aucune page trouvée", u"%1 page",
      u"%1 pages", u"%1 pages", u"Résultats pour %1"}},
    {u"ESWW",
     {u"Buscar en la documentación", u"Indexando la documentación…",
      u"Indexando la documentación… %1 de %2 páginas", u"No se encontraron páginas", u"%1 página",
      u"%1 páginas", u"%1 páginas", u"Mostrando resultados de %1"}},
    {u"ITWW",
     {u"Cerca nella documentazione", u"Indicizzazione della documentazione…",
      u"Indicizzazione della documentazione… %1 di %2 pagine", u"Nessuna pagina trovata",
      u"%1 pagina", u"%1 pagine", u"%1 pagine", u"Risultati per %1"}},
    {u"PTWW",
     {u"Pesquisar na documentação", u"Indexando a documentação…",
      u"Indexando a documentação… %1 de %2 páginas", u"Nenhuma página encontrada", u"%1 página",
      u"%1 páginas", u"%1 páginas", u"Mostrando resultados para %1"}},
    {u"NLWW",
     {u"Documentatie doorzoeken", u"De documentatie wordt geïndexeerd…",
      u"De documentatie wordt geïndexeerd… %1 van %2 pagina’s", u"Geen pagina’s gevonden",
      u"%1 pagina", u"%1 pagina’s", u"%1 pagina’s", u"Resultaten voor %1"}},
    {u"PLWW",
     {u"Przeszukaj dokumentację", u"Indeksowanie dokumentacji…",
      u"Indeksowanie dokumentacji… %1 z %2 stron", u"Nie znaleziono stron", u"%1 strona",
      u"%1 strony", u"%1 stron", u"Wyniki dla %1"}},
    {u"RUWW",
     {u"Поиск по документации", u"Индексирование документации…",
      u"Индексирование документации… %1 из %2 страниц", u"Страницы не найдены", u"%1 страница",
      u"%1 страницы", u"%1 страниц", u"Показаны результаты для %1"}},
    {u"JAWW",
     {u"ドキュメントを検索", u"ドキュメントの索引を作成しています…",
      u"ドキュメントの索引を作成しています… %2 ページ中 %1 ページ", u"ページが見つかりません",
      u"%1 ページ", u"%1 ページ", u"%1 ページ", u"%1 の検索結果を表示しています"}},
    {u"KOWW",
     {u"문서 검색", u"문서 색인을 만드는 중…", u"문서 색인을 만드는 중… %2페이지 중 %1페이지",
      u"찾은 페이지가 없습니다", u"%1페이지", u"%1페이지", u"%1페이지", u"%1에 대한 결과 표시 중"}},
    {u"ZHCN",
     {u"搜索文档", u"正在为文档建立索引…", u"正在为文档建立索引… 第 %1 页，共 %2 页", u"未找到页面",
      u"%1 个页面", u"%1 个页面", u"%1 个页面", u"显示 %1 的搜索结果"}},
    {u"ZHTW",
     {u"搜尋文件", u"正在為文件建立索引…", u"正在為文件建立索引… 第 %1 頁，共 %2 頁", u"找不到頁面",
      u"%1 個頁面", u"%1 個頁面", u"%1 個頁面", u"顯示 %1 的搜尋結果"}},
};

// Replaces %1 and %2 at once, so that a number or a word put in is never read as a
// placeholder.
std::u16string Fill(std::u16string_view pattern, std::u16string_view first,
                    std::u16string_view second = {}) {
  // The result grows in a string of its own and only the pattern is scanned. Searching for the
  // word %2 thus shows "Showing results for %2" and does not lose it to the empty second value.
  std::u16string text;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // The length is tested before the next character is read, so a percent sign at the very end is
    // copied as text. So is one followed by anything but 1 or 2, such as %3.
    if (pattern[i] == u'%' && i + 1 < pattern.size() &&
        (pattern[i + 1] == u'1' || pattern[i + 1] == u'2')) {
      // The digit picks the value, so the placeholders may come in either order and more than
      // once. The Japanese progress pattern has %2 first, and for 200 of 531 pages it shows 531
      // before 200. When second is not given, %2 is replaced by nothing.
      text += pattern[i + 1] == u'1' ? first : second;
      // Moves onto the digit, and the loop's own increment then moves past it. Without this step
      // "%1 page" filled with 7 would become "71 page".
      ++i;
    } else {
      text += pattern[i];
    }
  }
  return text;
}

}  // namespace

// Goes by the language's code and not by its place, so the two tables need not list the languages
// in the same order. The view refers to a constant literal and stays valid for the whole run. The
// text must be a real one, below Count, because the array index is not checked.
std::u16string_view SearchText(const THostLanguage& language, TSearchText text) {
  for (const TSearchLanguage& words : kSearchLanguages)
    if (words.code == language.code) return words.texts[static_cast<std::size_t>(text)];
  // Entry 0 has to stay English here too, separately from the table of the host's own words.
  return kSearchLanguages[0].texts[static_cast<std::size_t>(text)];
}

// Chooses among three plural forms by the last digits, then puts the whole number into the chosen
// one. PagesFew is picked for Russian and Polish alone; the other languages repeat their plural in
// that place to keep the later strings in position. Zero takes PagesMany, as in "0 pages".
std::u16string SearchPageCount(const THostLanguage& language, std::size_t count) {
  // Polish and Russian say 2-4 (not 12-14) apart from the rest; Russian also says 21, 31, ...
  // like 1. The others have one form for one and one for the rest.
  const std::size_t tens = count % 100;
  const std::size_t ones = count % 10;
  // The last two digits rule out the teens: 22 and 104 count as few, but 12 and 112 do not, since
  // 112 % 100 is 12.
  const bool few = ones >= 2 && ones <= 4 && (tens < 12 || tens > 14);
  // The rule for languages with two forms, and the starting value for Polish: exactly 1 is
  // singular, so 21 and 101 are plural.
  TSearchText form = count == 1 ? TSearchText::PagesOne : TSearchText::PagesMany;
  if (language.code == u"RUWW") {
    // Russian goes by the last digit and not by the number being 1: 21 and 101 take the form for
    // one, 11 and 111 the form for many, 3 and 24 the form for few.
    form = ones == 1 && tens != 11 ? TSearchText::PagesOne
           : few                   ? TSearchText::PagesFew
                                   : TSearchText::PagesMany;
  } else if (language.code == u"PLWW" && count != 1 && few) {
    // Polish keeps the singular for 1 alone, so 21 stays with the many, unlike in Russian: "21
    // stron", but "22 strony".
    form = TSearchText::PagesFew;
  }
  return Fill(SearchText(language, form), ToDecimal(count));
}

// Passes the numbers by role, done as %1 and total as %2, and leaves their order to the pattern.
// They are neither compared nor clamped, so 0 and 0 read "0 of 0 pages".
std::u16string SearchProgress(const THostLanguage& language, std::size_t done, std::size_t total) {
  return Fill(SearchText(language, TSearchText::IndexingProgress), ToDecimal(done),
              ToDecimal(total));
}

// The words go in just as they are given, without quotation marks, shortening or escaping.
std::u16string SearchShowingFor(const THostLanguage& language, std::u16string_view words) {
  return Fill(SearchText(language, TSearchText::ShowingResultsFor), words);
}

}  // namespace dochost
