// Takes the mark of web-links-mark.js away (WebLinksUnmarkScript). Filled in by the host:
// @property@, a JSON string.
delete window[@property@];
