/* Stands in for the phone's QuarmelHost and records what the game asks of it. */
window.hostCalls = [];
window.QuarmelHost = {
  exit: function () { hostCalls.push('exit'); },
  openUrl: function (url) { hostCalls.push('openUrl ' + url); },
  playMusic: function (name) { hostCalls.push('playMusic ' + name); },
  stopMusic: function () { hostCalls.push('stopMusic'); },
  playSound: function (name) { hostCalls.push('playSound ' + name); }
};
