/* The preview's side of the game page. Runs before the page's own script: gives the page the
   QuarmelHost object the phone's shell gives it, answered by the editor over the web channel;
   reports when the page is ready and the pair it shows; outlines its differences on request;
   and, when the preview starts at a pair, starts the game at once. The moments the editor
   hears of are marked on the page's timeline too (performance marks 'connected', 'ready',
   'shown'). The options come first, set by the editor as
   window.quarmelPreviewOptions = { play: N, start: true|false, outlines: true|false,
   fresh: true|false }; play: the number of the play, told with every report; fresh: the first
   play of a preview window, which starts without the progress of an earlier one. */
(function () {
  'use strict';

  var options = window.quarmelPreviewOptions || {};
  var host = null, waiting = [];

  if (options.fresh) localStorage.clear();

  function call(name, args) {
    if (host) host[name].apply(host, args);
    else waiting.push([name, args]);
  }

  var bridge = {};
  ['exit', 'openUrl', 'playMusic', 'stopMusic', 'playSound'].forEach(function (name) {
    bridge[name] = function () { call(name, Array.prototype.slice.call(arguments)); };
  });
  window.QuarmelHost = bridge;

  function connect() {
    new QWebChannel(qt.webChannelTransport, function (channel) {
      host = channel.objects.host;
      performance.mark('connected');
      waiting.forEach(function (c) { host[c[0]].apply(host, c[1]); });
      waiting = [];
    });
  }

  /* ---- The pair shown ---- */

  var pairs = [];        // per pair of images.xml: the left picture's name and the differences
  var shown = -1, shownPicture = null;

  function readPairs(text) {
    var xml = new DOMParser().parseFromString(text, 'text/xml');
    pairs = Array.prototype.map.call(xml.getElementsByTagName('pairs'), function (element) {
      return {
        picture: element.getAttribute('member1') || '',
        differences: Array.prototype.map.call(element.getElementsByTagName('difference'), function (d) {
          return ['left', 'top', 'width', 'height'].map(function (a) { return Math.abs(Number(d.getAttribute(a)) || 0); });
        })
      };
    });
  }

  function pictureName(img) {
    var src = img ? img.getAttribute('src') || '' : '';
    return decodeURIComponent(src.split('/').pop());
  }

  function findShown() {
    var game = document.getElementById('game');
    if (!game || game.classList.contains('hidden')) return -1;
    var name = pictureName(document.querySelector('#picture1 .view > img'));
    for (var i = 0; i < pairs.length; i++) if (pairs[i].picture === name) return i;
    return -1;
  }

  // Outlines are drawn anew only when another picture shows: drawing them changes the page,
  // which calls this again.
  function update() {
    var now = findShown(), picture = document.querySelector('#picture1 .view > img');
    if (now !== shown) {
      if (now >= 0) performance.mark('shown');
      call('pairShown', [options.play, now, now >= 0 ? pairs[now].differences : []]);
    }
    if (now !== shown || picture !== shownPicture) {
      shown = now;
      shownPicture = picture;
      outline();
    }
  }

  /* ---- Outlines of the differences ---- */

  function outline() {
    Array.prototype.forEach.call(document.querySelectorAll('.preview-outline'), function (box) { box.remove(); });
    if (!options.outlines || shown < 0) return;
    Array.prototype.forEach.call(document.querySelectorAll('#pictures .view'), function (view) {
      var img = view.querySelector('img');
      if (!img || !img.naturalWidth) return;
      pairs[shown].differences.forEach(function (d) {
        var box = document.createElement('div');
        box.className = 'preview-outline';
        box.style.left = 100 * d[0] / img.naturalWidth + '%';
        box.style.top = 100 * d[1] / img.naturalHeight + '%';
        box.style.width = 100 * d[2] / img.naturalWidth + '%';
        box.style.height = 100 * d[3] / img.naturalHeight + '%';
        view.appendChild(box);
      });
    });
  }

  window.quarmelPreview = {
    setOutlines: function (on) {
      options.outlines = on;
      outline();
    }
  };

  /* ---- Start ---- */

  function press(element) {
    ['pointerdown', 'pointerup'].forEach(function (type) {
      element.dispatchEvent(new PointerEvent(type, { bubbles: true, cancelable: true, isPrimary: true }));
    });
  }

  function watch() {
    var style = document.createElement('style');
    style.textContent = '.preview-outline { position: absolute; box-sizing: border-box; pointer-events: none;' +
      ' border: 2px solid #ff00ff; box-shadow: 0 0 0 1px #fff; z-index: 5; }';
    document.head.appendChild(style);
    var ready = false;
    function check() {
      if (!ready && document.body.getAttribute('data-ready') === 'true') {
        ready = true;
        performance.mark('ready');
        call('ready', [options.play]);
        if (options.start) press(document.getElementById('play'));
      }
      update();
    }
    new MutationObserver(check).observe(document.body, { subtree: true, childList: true, attributes: true, attributeFilter: ['class', 'data-ready', 'src'] });
    // The game may have read its files before the document was complete.
    check();
  }

  var request = new XMLHttpRequest();
  request.onload = function () { readPairs(request.responseText); update(); };
  request.open('GET', 'images.xml');
  request.send();

  document.addEventListener('DOMContentLoaded', function () {
    connect();
    watch();
  });
})();
