/* What the player sees: the screens, the interface pictures, the two pictures of a pair with
   their marks, the counters, the clock, the result report and the exit question. Knows nothing
   of the rules; the game tells it what to show. */
(function (game) {
  'use strict';

  var folder = '';           // of the interface pictures
  var replaced = {};         // interface pictures shown from elsewhere, by file name
  var base = { scale: 1, width: 0, height: 0 };   // the pictures' common scale and the larger size
  var zoom = { factor: 1, x: 0, y: 0 };           // on top of it, the same for both pictures
  var MAX_ZOOM = 5;

  function $(id) { return document.getElementById(id); }
  function show(element, visible) { element.classList.toggle('hidden', !visible); }
  function shown(element) { return !element.classList.contains('hidden'); }
  function each(selector, action) { Array.prototype.forEach.call(document.querySelectorAll(selector), action); }
  function fill(text, number) { return text.split('$').join(String(number)); }

  /* ---- Interface pictures ---- */

  function pictureUrl(name) { return replaced[name] || folder + name; }

  // Shows the interface picture name on img; it stays there when the file is replaced.
  function setPicture(img, name) {
    img.setAttribute('data-shown', name);
    img.src = pictureUrl(name);
  }

  function initPictures(pictureFolder) {
    folder = pictureFolder;
    each('[data-picture]', function (img) {
      setPicture(img, img.getAttribute('data-picture'));
      ['data-selected', 'data-pressed'].forEach(function (attribute) {
        if (img.hasAttribute(attribute)) new Image().src = pictureUrl(img.getAttribute(attribute));
      });
    });
  }

  // The interface picture name is shown from url from now on; without url it is read again.
  function replacePicture(name, url) {
    replaced[name] = url || folder + name + '?' + Date.now();
    each('[data-shown]', function (img) {
      if (img.getAttribute('data-shown') === name) img.src = replaced[name];
    });
  }

  /* ---- Screens ---- */

  function showScreen(name) {
    show($('welcome'), name === 'welcome');
    show($('game'), name === 'game');
    show($('result'), false);
  }

  function selectLevel(level) {
    each('.level', function (img) {
      var selected = Number(img.getAttribute('data-level')) === level;
      setPicture(img, img.getAttribute(selected ? 'data-selected' : 'data-picture'));
    });
  }

  // The welcome screen's offer to continue, or none for an empty text.
  function showContinue(text) {
    $('continue').textContent = text;
    show($('continue'), text !== '');
  }

  function showAdBars(on) { each('.adbar', function (img) { show(img, on); }); }

  function showPlayable(on) { $('play').classList.toggle('spent', !on); }

  /* ---- The pair ---- */

  function frames() { return [$('picture1'), $('picture2')].map(function (box) { return box.querySelector('.frame'); }); }

  // Everything the pair before left on screen goes before anything of the next is drawn.
  function clearPictures() {
    zoom = { factor: 1, x: 0, y: 0 };
    frames().forEach(function (frame) {
      frame.classList.remove('solved');
      frame.querySelector('.marks').textContent = '';
      Array.prototype.forEach.call(frame.querySelectorAll('.miss'), function (cross) { cross.remove(); });
    });
    $('pictures').classList.add('loading');
  }

  // Loads the pictures of pair (and asks for those of next ahead), then done(true) with them on
  // screen or done(false) when one does not load. A pair shown meanwhile makes done unheard.
  // A picture is a file name beside the page, or a data: address (the designer's samples).
  var pairToken = 0;
  function showPair(pair, next, done) {
    var token = ++pairToken;
    clearPictures();
    var images = [new Image(), new Image()];
    var waiting = images.length;
    images.forEach(function (img, side) {
      img.onload = img.onerror = function () {
        if (--waiting || token !== pairToken) return;
        var loaded = images.every(function (i) { return i.naturalWidth > 0; });
        if (loaded) putPictures(images);
        done(loaded);
      };
      img.alt = '';
      img.src = pairPictureUrl(pair.pictures[side]);
    });
    if (next) next.pictures.forEach(function (name) { new Image().src = pairPictureUrl(name); });
  }

  function pairPictureUrl(name) { return name.indexOf('data:') === 0 ? name : encodeURIComponent(name); }

  function putPictures(images) {
    frames().forEach(function (frame, side) {
      var view = frame.querySelector('.view');
      view.replaceChild(images[side], view.querySelector('img'));
    });
    base.width = Math.max(images[0].naturalWidth, images[1].naturalWidth);
    base.height = Math.max(images[0].naturalHeight, images[1].naturalHeight);
    layoutPictures();
    $('pictures').classList.remove('loading');
  }

  // Both pictures at one scale, the larger size fitting its half; aligned at their top left
  // corners so that the same picture pixel sits at the same place on both. A zoomed view keeps
  // showing the same part when the screen turns.
  function layoutPictures() {
    if (!shown($('game')) || !base.width) return;
    var box = $('picture1');
    var scale = arrangePictures();
    zoom.x *= scale / base.scale;
    zoom.y *= scale / base.scale;
    base.scale = scale;
    var left = (box.clientWidth - base.width * base.scale) / 2;
    var top = (box.clientHeight - base.height * base.scale) / 2;
    frames().forEach(function (frame) {
      var img = frame.querySelector('img');
      frame.style.left = left + 'px';
      frame.style.top = top + 'px';
      frame.style.width = img.naturalWidth * base.scale + 'px';
      frame.style.height = img.naturalHeight * base.scale + 'px';
      Array.prototype.forEach.call(frame.querySelectorAll('.mark'), placeMark);
    });
    applyZoom();
  }

  // Side by side on a wide screen, one above the other on a tall one, unless the other way
  // shows the pictures clearly larger (tall pictures on a tall screen). Returns the scale.
  function arrangePictures() {
    var pictures = $('pictures'), box = $('picture1');
    var wide = window.innerWidth > window.innerHeight;
    var fit = function (row) {
      pictures.classList.toggle('row', row);
      pictures.classList.toggle('column', !row);
      return Math.min(box.clientWidth / base.width, box.clientHeight / base.height);
    };
    var usual = fit(wide), other = fit(!wide);
    return other > usual * 1.1 ? other : fit(wide);
  }

  function placeMark(mark) {
    var d = mark.rectangle, s = base.scale;
    mark.style.left = (d[0] + d[2] / 2) * s + 'px';
    mark.style.top = (d[1] + d[3] / 2) * s + 'px';
    mark.style.width = Math.max(32, d[2] * s + 14) + 'px';
    mark.style.height = Math.max(32, d[3] * s + 14) + 'px';
  }

  // Marks difference index (rectangle d) on both pictures; kind: '', 'hinted' or 'missed'.
  function addMarks(index, d, kind) {
    frames().forEach(function (frame) {
      var mark = document.createElement('img');
      mark.className = 'mark' + (kind ? ' ' + kind : '');
      mark.setAttribute('data-index', index);
      mark.rectangle = d;
      mark.alt = '';
      setPicture(mark, 'circle.png');
      frame.querySelector('.marks').appendChild(mark);
      placeMark(mark);
    });
  }

  // A cross where a tap found nothing (frame pixels); gone after a moment.
  function cross(frame, x, y, later) {
    var mark = document.createElement('div');
    mark.className = 'miss';
    mark.textContent = '\u2716';
    mark.style.left = x + 'px';
    mark.style.top = y + 'px';
    frame.appendChild(mark);
    later(function () { mark.remove(); }, 700);
  }

  function showSolved() { frames().forEach(function (frame) { frame.classList.add('solved'); }); }

  // The round's number, the pair's caption and place, a dot per difference, the hints left.
  function showStatus(round) {
    var pair = round.pairs[round.index];
    $('roundnumber').textContent = '\u2605 ' + (round.number + 1);
    $('caption').textContent = pair.caption;
    $('pairnumber').textContent = (round.index + 1) + ' / ' + round.pairs.length;
    var dots = $('dots');
    dots.textContent = '';
    round.found.forEach(function (found) {
      var dot = document.createElement('span');
      if (found) dot.className = 'found';
      dots.appendChild(dot);
    });
    $('hints').textContent = String(round.hints);
    $('find').classList.toggle('spent', round.hints <= 0);
  }

  function showClock(left, seconds, short) {
    $('timefill').style.clipPath = 'inset(0 ' + (100 - 100 * left / seconds) + '% 0 0)';
    $('seconds').textContent = String(Math.ceil(left));
    $('timebar').classList.toggle('short', short && left > 0);
  }

  /* ---- Zoom and pan: both pictures together ---- */

  function applyZoom() {
    var z = zoom.factor = Math.min(MAX_ZOOM, Math.max(1, zoom.factor));
    var width = base.width * base.scale, height = base.height * base.scale;
    zoom.x = Math.min(0, Math.max(width * (1 - z), zoom.x));
    zoom.y = Math.min(0, Math.max(height * (1 - z), zoom.y));
    var transform = z === 1 ? '' : 'translate(' + zoom.x + 'px,' + zoom.y + 'px) scale(' + z + ')';
    frames().forEach(function (frame) { frame.querySelector('.view').style.transform = transform; });
    $('pictures').classList.toggle('zoomed', z > 1);
  }

  // Zooms to factor keeping the point (x, y) of the frame where it is.
  function zoomAt(factor, x, y) {
    var old = zoom.factor;
    zoom.factor = Math.min(MAX_ZOOM, Math.max(1, factor));
    zoom.x = x - (x - zoom.x) * zoom.factor / old;
    zoom.y = y - (y - zoom.y) * zoom.factor / old;
    applyZoom();
  }

  // Pans by (dx, dy) screen pixels, then zooms by change at the frame point (x, y).
  function pan(dx, dy, change, x, y) {
    zoom.x += dx;
    zoom.y += dy;
    if (change) zoomAt(zoom.factor * change, x, y);
    else applyZoom();
  }

  function unzoom() {
    zoom = { factor: 1, x: 0, y: 0 };
    applyZoom();
  }

  // Pans so that the difference d is in view when zoomed in.
  function showRectangle(d) {
    if (zoom.factor === 1) return;
    var box = frames()[0].getBoundingClientRect();
    zoom.x = box.width / 2 - (d[0] + d[2] / 2) * base.scale * zoom.factor;
    zoom.y = box.height / 2 - (d[1] + d[3] / 2) * base.scale * zoom.factor;
    applyZoom();
  }

  // The picture pixel under a screen point of frame, at the zoom shown; screen pixels become
  // picture pixels by dividing by .scale.
  function pictureAt(frame, clientX, clientY) {
    var box = frame.getBoundingClientRect();
    var frameX = clientX - box.left, frameY = clientY - box.top;
    return {
      frameX: frameX, frameY: frameY, scale: base.scale * zoom.factor,
      x: (frameX - zoom.x) / zoom.factor / base.scale, y: (frameY - zoom.y) / zoom.factor / base.scale
    };
  }

  /* ---- Result and question ---- */

  // Shrinks the text of element until it fits the element's box.
  function fitText(element) {
    element.style.fontSize = '';
    var size = parseFloat(getComputedStyle(element).fontSize);
    while (size > 9 && (element.scrollHeight > element.clientHeight + 1 || element.scrollWidth > element.clientWidth + 1)) {
      size *= 0.9;
      element.style.fontSize = size + 'px';
    }
  }

  // The report's texts; score '' hides the score. buttons: which of next and replay show.
  function setResult(title, line, score, buttons) {
    $('result-title').textContent = title;
    $('result-line').textContent = line;
    $('result-score').textContent = score;
    show($('result-score'), score !== '');
    show($('next'), buttons.next);
    show($('replay'), buttons.replay);
  }

  function showResult() {
    show($('result'), true);
    fitText($('result-title'));
  }

  function showQuestion(texts) {
    $('question-title').textContent = texts.exit;
    $('question-text').textContent = texts.wantExit;
    $('question-ok').textContent = texts.ok;
    $('question-cancel').textContent = texts.cancel;
    show($('question'), true);
  }

  function hideQuestion() { show($('question'), false); }
  function asking() { return shown($('question')); }

  function relayout() {
    layoutPictures();
    fitText($('result-title'));
  }

  function ready() { document.body.setAttribute('data-ready', 'true'); }

  game.view = {
    $: $, fill: fill, initPictures: initPictures, replacePicture: replacePicture, setPicture: setPicture,
    showScreen: showScreen, selectLevel: selectLevel, showContinue: showContinue, showAdBars: showAdBars,
    showPlayable: showPlayable, clearPictures: clearPictures, showPair: showPair, addMarks: addMarks,
    cross: cross, showSolved: showSolved, showStatus: showStatus, showClock: showClock, zoomAt: zoomAt,
    pan: pan, unzoom: unzoom, zoomFactor: function () { return zoom.factor; }, showRectangle: showRectangle,
    pictureAt: pictureAt, setResult: setResult, showResult: showResult, showQuestion: showQuestion,
    hideQuestion: hideQuestion, asking: asking, relayout: relayout, ready: ready
  };
})(window.quarmelGame = window.quarmelGame || {});
