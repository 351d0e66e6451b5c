// The game's rules and states under node's own test runner: node --test rules.test.js
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');

const game = path.join(__dirname, '../../../template/game/');
const { rules } = require(game + 'rules.js');
const { states } = require(game + 'states.js');

const settings = (overrides) => Object.assign(rules.config({}), overrides);
const pairsOf = (counts) => counts.map((n, i) => ({ caption: 'p' + i, pictures: ['a', 'b'], differences: Array(n).fill([0, 0, 1, 1]) }));

test('the settings of images.xml', () => {
  const cases = [
    [{}, { adUrl: '', totalTime: 100, reduceTime: 10, imageNumber: 1, imageAddNumber: 2, imageHelpNumber: 2 }],
    [{ totalTime: ' 45 ', imageNumber: '3', adUrl: ' https://a.example/x ' }, { totalTime: 45, imageNumber: 3, adUrl: 'https://a.example/x' }],
    [{ totalTime: '-5', reduceTime: '0', imageHelpNumber: '-1' }, { totalTime: 0, reduceTime: 0, imageHelpNumber: 0 }],
    [{ totalTime: '1.5', imageNumber: 'drei', imageAddNumber: '', reduceTime: '1e3' }, { totalTime: 100, imageNumber: 1, imageAddNumber: 2, reduceTime: 10 }]
  ];
  for (const [texts, expected] of cases) {
    const config = rules.config(texts);
    for (const key of Object.keys(expected)) assert.equal(config[key], expected[key], JSON.stringify(texts) + ' ' + key);
  }
});

test('pairs are dealt into rounds in file order, the last round taking what is left', () => {
  // imageNumber, imageAddNumber, pairs: the pairs of each round as [first, count]
  const cases = [
    [1, 2, 14, [[0, 1], [1, 3], [4, 5], [9, 5]]],
    [2, 1, 4, [[0, 2], [2, 2]]],
    [0, 0, 3, [[0, 1], [1, 1], [2, 1]]],
    [5, 0, 5, [[0, 5]]],
    [3, 3, 0, []]
  ];
  for (const [imageNumber, imageAddNumber, count, expected] of cases) {
    const config = settings({ imageNumber, imageAddNumber });
    const pairs = pairsOf(Array(count).fill(1));
    assert.equal(rules.roundCount(config, count), expected.length, `${imageNumber}+${imageAddNumber} of ${count}`);
    expected.forEach(([first, size], r) => {
      const round = rules.newRound(config, pairs, r, 1);
      assert.equal(round.pairs.length, size, `round ${r} of ${imageNumber}+${imageAddNumber}`);
      assert.equal(round.pairs[0], pairs[first]);
    });
  }
});

test('round time by round and level, never below the shortest', () => {
  // totalTime, reduceTime, round, level, seconds
  const cases = [
    [100, 10, 0, 1, 100], [100, 10, 0, 0, 150], [100, 10, 3, 2, 49], [100, 10, 9, 1, 20], [100, 10, 9, 0, 30],
    [0, 0, 0, 1, 20], [30, 5, 1, 1, 25]
  ];
  for (const [totalTime, reduceTime, r, level, seconds] of cases)
    assert.equal(rules.roundSeconds(settings({ totalTime, reduceTime }), r, level), seconds, `${totalTime}-${reduceTime} r${r} l${level}`);
});

test('a tap finds the smallest open difference under it, then one near it', () => {
  const differences = [[10, 10, 100, 100], [40, 40, 20, 20], [200, 10, 10, 10], [112, 10, 10, 10]];
  // found, x, y, slack, result
  const cases = [
    [[], 50, 50, 0, { found: 1 }],                    // inside two: the smaller
    [[false, true], 50, 50, 0, { found: 0 }],         // the smaller found: the larger
    [[], 20, 20, 0, { found: 0 }],
    [[], 196, 5, 5, { found: 2 }],                    // near a corner, within the slack
    [[], 196, 5, 3, { miss: true }],
    [[true, true], 50, 50, 4, { again: true }],       // only found ones there: no penalty
    [[true], 109, 15, 3, { found: 3 }],               // inside a found one, near an open one
    [[], 300, 300, 6, { miss: true }]
  ];
  for (const [found, x, y, slack, expected] of cases)
    assert.deepEqual(rules.hitTest(differences, found, x, y, slack), expected, `${found} at ${x},${y} slack ${slack}`);
});

test('finding, hints and what is left', () => {
  const round = rules.newRound(settings({ imageNumber: 2, imageHelpNumber: 2 }), pairsOf([3, 4]), 0, 1);
  rules.showPair(round, 0);
  assert.equal(rules.leftToFind(round), 7);
  rules.find(round, 1, false);
  assert.equal(rules.takeHint(round), 0);
  assert.deepEqual([round.tapped, round.hints, rules.leftToFind(round), rules.pairSolved(round)], [1, 1, 5, false]);
  assert.equal(rules.takeHint(round), 2);
  assert.equal(rules.takeHint(round), -1, 'no hints left');
  assert.ok(rules.pairSolved(round) && !rules.lastPair(round));
  rules.showPair(round, 1);
  assert.deepEqual([rules.leftToFind(round), rules.lastPair(round), round.tapped], [4, true, 1]);

  const generous = rules.newRound(settings({ imageHelpNumber: 9 }), pairsOf([1]), 0, 1);
  rules.showPair(generous, 0);
  rules.find(generous, 0, false);
  assert.equal(rules.takeHint(generous), -1, 'nothing left to hint');
  assert.equal(generous.hints, 9);
});

test('time: penalties and stalls never run past the round, the warning comes near the end', () => {
  const round = rules.newRound(settings({ totalTime: 20 }), pairsOf([1]), 0, 1);   // 20 s
  rules.pass(round, 7);   // a stalled page: one second
  assert.equal(rules.timeLeft(round), 19);
  assert.equal(rules.timeShort(round), false);
  for (let n = 0; n < 5; n++) rules.miss(round);
  assert.equal(rules.timeLeft(round), 4);
  assert.equal(rules.timeShort(round), true);   // a quarter of a short round
  rules.miss(round); rules.miss(round);
  assert.equal(rules.timeLeft(round), 0);
  assert.equal(round.used, 20);

  const long = rules.newRound(settings({ totalTime: 200 }), pairsOf([1]), 0, 1);
  long.used = 189;
  assert.equal(rules.timeShort(long), false);
  long.used = 190;
  assert.equal(rules.timeShort(long), true);   // the last ten seconds
});

test('points and progress per level', () => {
  const config = settings({ totalTime: 40 });
  const progress = rules.freshProgress();
  const round = rules.newRound(config, pairsOf([3, 2]), 0, 1);
  round.tapped = 2; round.used = 10.4;
  assert.equal(rules.points(round), 2 * 10 + 30);
  rules.recordWin(progress, 1, round, false);
  assert.deepEqual(progress.rounds, [0, 1, 0]);
  round.tapped = 0;
  rules.recordWin(progress, 1, round, false);
  assert.equal(rules.score(progress, 1), 50, 'the best points of a round stay');
  assert.equal(rules.continueRound(progress, 1, 2), 1);
  assert.equal(rules.continueRound(progress, 0, 2), -1);
  assert.equal(rules.continueRound(progress, 1, 1), -1, 'fewer rounds than reached');
  const second = rules.newRound(config, pairsOf([3, 2]), 1, 1);
  rules.recordWin(progress, 1, second, true);
  assert.equal(progress.rounds[1], 0, 'after the last round the level starts again');
  assert.equal(progress.points[1].length, 2);
  rules.restart(progress, 1);
  assert.deepEqual([progress.rounds[1], rules.score(progress, 1)], [0, 0]);
});

test('stored progress is taken only when whole', () => {
  const good = { rounds: [1, 0, 3], points: [[12, null], [], [5, 6, 7]] };
  assert.equal(rules.validProgress(good), good);
  const damaged = [null, 7, 'text', {}, { rounds: [0, 0], points: [[], []] }, { rounds: [0, -1, 0], points: [[], [], []] },
    { rounds: [0, 1.5, 0], points: [[], [], []] }, { rounds: [0, 0, 0], points: [[], ['9'], []] },
    { rounds: [0, 0, 0], points: [[], [-4], []] }, { rounds: [0, 0, 0], points: {} }];
  for (const stored of damaged) assert.deepEqual(rules.validProgress(stored), rules.freshProgress(), JSON.stringify(stored));
});

test('the states move only on the events they list', () => {
  const table = states.TABLE;
  for (const [state, events] of Object.entries(table))
    for (const [event, to] of Object.entries(events)) assert.ok(table[to], `${state} --${event}--> ${to}`);
  // from, event, to (null: stays)
  const cases = [
    ['starting', 'loaded', 'welcome'], ['starting', 'deal', null], ['welcome', 'deal', 'loading'], ['welcome', 'quit', null],
    ['loading', 'shown', 'playing'], ['loading', 'broken', 'solved'], ['loading', 'solved', null],
    ['playing', 'solved', 'solved'], ['playing', 'timeout', 'over'], ['playing', 'deal', null], ['playing', 'won', null],
    ['solved', 'next', 'loading'], ['solved', 'won', 'over'], ['solved', 'timeout', null],
    ['over', 'deal', 'loading'], ['over', 'quit', 'welcome'], ['over', 'timeout', null], ['over', 'won', null]
  ];
  for (const [from, event, to] of cases) {
    const moves = [];
    const machine = states.machine(table, from, (a, b, e) => moves.push([a, b, e]));
    assert.equal(machine.send(event), to !== null, `${from} ${event}`);
    assert.equal(machine.state(), to || from, `${from} ${event}`);
    assert.deepEqual(moves, to ? [[from, to, event]] : []);
  }
});
