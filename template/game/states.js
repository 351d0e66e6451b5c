/* Where the game is, as a table of states and the events that move between them. An event a
   state does not list changes nothing, so a late timer or a second tap cannot act twice.
   Loaded by the page as a classic script (quarmelGame.states) and by node for the tests. */
(function (exports) {
  'use strict';

  var TABLE = {
    starting: { loaded: 'welcome' },                        // reading the game's files
    welcome: { deal: 'loading' },                           // the level chooser
    loading: { shown: 'playing', broken: 'solved', quit: 'welcome' },
    playing: { solved: 'solved', timeout: 'over', quit: 'welcome' },
    solved: { next: 'loading', won: 'over', quit: 'welcome' },   // a pair done
    over: { deal: 'loading', quit: 'welcome' }              // the round's result
  };

  // A machine over table starting in state; changed(from, to, event) hears every move.
  function machine(table, state, changed) {
    return {
      state: function () { return state; },
      is: function (name) { return state === name; },
      // Moves on event; false when the state has no such event.
      send: function (event) {
        var to = table[state][event];
        if (!to) return false;
        var from = state;
        state = to;
        if (changed) changed(from, to, event);
        return true;
      }
    };
  }

  exports.states = { TABLE: TABLE, machine: machine };
})(typeof module === 'object' && module.exports ? module.exports : (window.quarmelGame = window.quarmelGame || {}));
