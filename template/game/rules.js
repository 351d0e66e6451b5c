/* The rules of the game, with nothing of the page: how the pairs are dealt into rounds, how long
   a round lasts, what a tap finds, the points and the progress kept per level. Differences are
   rectangles [left, top, width, height] in picture pixels. Loaded by the page as a classic
   script (quarmelGame.rules) and by node for the tests (module.exports.rules). */
(function (exports) {
  'use strict';

  var LEVEL_FACTORS = [1.5, 1.0, 0.7];   // easy, medium, difficult: share of the round time
  var MIN_ROUND_SECONDS = 20;            // rounds never get shorter than this (before the factor)
  var MISS_PENALTY = 3;                  // seconds lost on a tap that finds nothing
  // A round's points: these per difference found (not hinted), plus the seconds left when it is won.
  var POINTS_PER_DIFFERENCE = 10;

  // The settings of images.xml; values that are no whole numbers keep the default.
  var DEFAULT_CONFIG = {
    adUrl: '', totalTime: 100, reduceTime: 10, imageNumber: 1, imageAddNumber: 2, imageHelpNumber: 2
  };

  // The config from the texts of images.xml (a missing key gives undefined or '').
  function config(texts) {
    var result = {};
    Object.keys(DEFAULT_CONFIG).forEach(function (key) {
      var value = String(texts[key] === undefined ? '' : texts[key]).trim();
      if (key === 'adUrl') result.adUrl = value;
      else result[key] = /^-?\d+$/.test(value) ? Math.max(0, parseInt(value, 10)) : DEFAULT_CONFIG[key];
    });
    return result;
  }

  /* ---- Rounds ---- */

  // Round r (from 0) has imageNumber pairs, each next one imageAddNumber more, taken in file
  // order from where the round before stopped; the last round takes what is left.
  function roundSize(settings, r) { return Math.max(1, settings.imageNumber + r * settings.imageAddNumber); }

  function roundStart(settings, pairCount, r) {
    var first = 0;
    for (var k = 0; k < r && first < pairCount; k++) first += roundSize(settings, k);
    return first;
  }

  function roundCount(settings, pairCount) {
    var count = 0;
    while (roundStart(settings, pairCount, count) < pairCount) count++;
    return count;
  }

  function roundSeconds(settings, r, level) {
    var base = Math.max(MIN_ROUND_SECONDS, settings.totalTime - r * settings.reduceTime);
    return Math.round(base * LEVEL_FACTORS[level]);
  }

  // Round r of the pairs (those with differences, in file order) at level.
  function newRound(settings, pairs, r, level) {
    var first = roundStart(settings, pairs.length, r);
    return {
      number: r, pairs: pairs.slice(first, first + roundSize(settings, r)), index: 0, found: [],
      seconds: roundSeconds(settings, r, level), used: 0, hints: settings.imageHelpNumber,
      alarmed: false, tapped: 0
    };
  }

  function currentPair(round) { return round.pairs[round.index]; }

  // The pair shown is the one at index; nothing of it is found yet.
  function showPair(round, index) {
    round.index = index;
    round.found = currentPair(round).differences.map(function () { return false; });
  }

  function pairSolved(round) { return round.found.every(Boolean); }
  function lastPair(round) { return round.index + 1 >= round.pairs.length; }

  // Differences still to find in the round: those of the pair shown and of the pairs after it.
  function leftToFind(round) {
    var left = round.found.filter(function (f) { return !f; }).length;
    for (var n = round.index + 1; n < round.pairs.length; n++) left += round.pairs[n].differences.length;
    return left;
  }

  /* ---- Taps ---- */

  function area(d) { return d[2] * d[3]; }

  function inside(d, x, y, slack) {
    return x >= d[0] - slack && x <= d[0] + d[2] + slack && y >= d[1] - slack && y <= d[1] + d[3] + slack;
  }

  // The smallest difference at the point that passes the test, or -1.
  function smallestAt(differences, x, y, slack, test) {
    var best = -1;
    differences.forEach(function (d, index) {
      if (test(index) && inside(d, x, y, slack) && (best < 0 || area(d) < area(differences[best]))) best = index;
    });
    return best;
  }

  // What a tap at picture pixel (x, y) does: { found: index } for a difference not found yet
  // (one under the point before one only near it, the smallest first), { again: true } near one
  // already found (no penalty), { miss: true } otherwise. slack: picture pixels around a
  // difference that still count.
  function hitTest(differences, found, x, y, slack) {
    var open = function (index) { return !found[index]; };
    var hit = smallestAt(differences, x, y, 0, open);
    if (hit < 0) hit = smallestAt(differences, x, y, slack, open);
    if (hit >= 0) return { found: hit };
    if (smallestAt(differences, x, y, slack, function (index) { return found[index]; }) >= 0) return { again: true };
    return { miss: true };
  }

  function find(round, index, hinted) {
    round.found[index] = true;
    if (!hinted) round.tapped++;
  }

  // A hint: the first difference not found yet, found for the player; -1 when none is left.
  function takeHint(round) {
    var index = round.found.indexOf(false);
    if (round.hints <= 0 || index < 0) return -1;
    round.hints--;
    find(round, index, true);
    return index;
  }

  /* ---- Time ---- */

  function miss(round) { round.used = Math.min(round.seconds, round.used + MISS_PENALTY); }

  // Seconds pass (at most one at a time: a stalled page costs no more).
  function pass(round, seconds) { round.used = Math.min(round.seconds, round.used + Math.min(1, seconds)); }

  function timeLeft(round) { return Math.max(0, round.seconds - round.used); }

  // The last ten seconds, or the last quarter of a short round.
  function timeShort(round) { return timeLeft(round) <= Math.min(10, round.seconds / 4); }

  function points(round) {
    return round.tapped * POINTS_PER_DIFFERENCE + Math.round(timeLeft(round));
  }

  /* ---- Progress: per level the round to continue with and the points of the rounds won ---- */

  function freshProgress() { return { rounds: [0, 0, 0], points: [[], [], []] }; }

  // Stored progress as it was kept, or fresh progress for anything damaged or foreign.
  function validProgress(stored) {
    var valid = stored && Array.isArray(stored.rounds) && Array.isArray(stored.points) &&
      [0, 1, 2].every(function (l) {
        return Number.isInteger(stored.rounds[l]) && stored.rounds[l] >= 0 && Array.isArray(stored.points[l]) &&
               stored.points[l].every(function (p) { return p === null || (typeof p === 'number' && p >= 0); });
      });
    return valid ? stored : freshProgress();
  }

  // The round a new game at level starts from scratch.
  function restart(progress, level) {
    progress.rounds[level] = 0;
    progress.points[level] = [];
  }

  // A round won: its best points are kept; the player continues with the next round, or from
  // the start after the last.
  function recordWin(progress, level, round, last) {
    progress.points[level][round.number] = Math.max(progress.points[level][round.number] || 0, points(round));
    progress.rounds[level] = last ? 0 : round.number + 1;
  }

  function score(progress, level) {
    return progress.points[level].reduce(function (sum, p) { return sum + (p || 0); }, 0);
  }

  // The round the welcome screen offers to continue with, or -1.
  function continueRound(progress, level, rounds) {
    var reached = progress.rounds[level];
    return reached > 0 && reached < rounds ? reached : -1;
  }

  exports.rules = {
    DEFAULT_CONFIG: DEFAULT_CONFIG, config: config,
    roundSize: roundSize, roundStart: roundStart, roundCount: roundCount, roundSeconds: roundSeconds,
    newRound: newRound, currentPair: currentPair, showPair: showPair, pairSolved: pairSolved,
    lastPair: lastPair, leftToFind: leftToFind, hitTest: hitTest, find: find, takeHint: takeHint,
    miss: miss, pass: pass, timeLeft: timeLeft, timeShort: timeShort, points: points,
    freshProgress: freshProgress, validProgress: validProgress, restart: restart, recordWin: recordWin,
    score: score, continueRound: continueRound
  };
})(typeof module === 'object' && module.exports ? module.exports : (window.quarmelGame = window.quarmelGame || {}));
