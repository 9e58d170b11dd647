// A language file replaces the pages' English texts, each by its whole wording:
//     var LANG = { "Save": "Speichern", "Delete “{0}”?": "„{0}“ löschen?" };
// What it does not list stays English.
var LANG = {};
