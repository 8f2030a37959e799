// Marks a top window, in the hook's script world, as one whose documentation's web links go to
// the reader's browser (WebLinksMarkScript). Filled in by the host: @property@ and @folder@
// (the documentation folder's address), JSON strings.
Object.defineProperty(window, @property@, {value: @folder@, configurable: true, writable: false});
