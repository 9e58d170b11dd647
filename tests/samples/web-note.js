id=10 WebNote note.js
var NOTE = {};
