id=10 WebMainPart lang.js
var LANG = {'Door': 'Tür'};
