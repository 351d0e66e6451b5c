/* Touch, mouse and keys: picture buttons, and on the pictures taps, double taps, drags, pinches
   and the mouse wheel. A tap becomes a guess once no second tap can follow; pinch, wheel and
   double tap zoom both pictures together, a drag pans them. */
(function (game) {
  'use strict';

  var view = game.view;
  var TAP_SLOP = 10;                     // screen pixels a finger may move and still tap
  var DOUBLE_TAP_MS = 280;               // a second tap this soon and near zooms instead
  var DOUBLE_TAP_DISTANCE = 30;
  var DOUBLE_TAP_ZOOM = 2.5;
  var WHEEL_STEP = 0.002;                // zoom factor per wheel pixel, as a power of e

  // A picture button: shows its pressed picture while held and acts when released on it.
  function button(img, action) {
    var pressed = img.getAttribute('data-pressed');
    function release() {
      img.classList.remove('down');
      if (pressed) view.setPicture(img, img.getAttribute('data-picture'));
    }
    img.addEventListener('pointerdown', function (event) {
      event.preventDefault();
      img.classList.add('down');
      if (pressed) view.setPicture(img, pressed);
    });
    img.addEventListener('pointerleave', release);
    img.addEventListener('pointercancel', release);
    img.addEventListener('pointerup', function (event) { event.preventDefault(); release(); action(); });
  }

  function distance(a, b) { return Math.hypot(a.x - b.x, a.y - b.y); }

  // Gestures on the element holding both pictures. hooks: canTouch() says whether the pictures
  // take gestures now; guess(frame, point) hears a tap that stayed single (point: see
  // view.pictureAt, taken at the zoom the player saw); later(action, ms) runs action unless the
  // game cancels what is pending.
  function pictures(element, hooks) {
    var gesture = {};
    function reset() {
      gesture = { pointers: {}, count: 0, frame: null, startX: 0, startY: 0, moved: false, multi: false, lastTap: null };
    }
    reset();

    function down(event) {
      var frame = event.target.closest && event.target.closest('.frame');
      if (!gesture.count) {
        if (!frame || !hooks.canTouch()) return;
        gesture.frame = frame;
        gesture.startX = event.clientX; gesture.startY = event.clientY;
        gesture.moved = false; gesture.multi = false;
      } else {
        gesture.multi = true;
      }
      event.preventDefault();
      if (!gesture.pointers[event.pointerId]) gesture.count++;
      gesture.pointers[event.pointerId] = { x: event.clientX, y: event.clientY };
      try { element.setPointerCapture(event.pointerId); } catch (e) { /* a pointer without capture */ }
    }

    function move(event) {
      var previous = gesture.pointers[event.pointerId];
      if (!previous) return;
      var now = { x: event.clientX, y: event.clientY };
      var ids = Object.keys(gesture.pointers);
      var box = gesture.frame.getBoundingClientRect();
      if (distance(now, { x: gesture.startX, y: gesture.startY }) > TAP_SLOP) gesture.moved = true;
      if (ids.length >= 2) {
        var other = gesture.pointers[ids[0] === String(event.pointerId) ? ids[1] : ids[0]];
        var before = distance(previous, other), after = distance(now, other);
        view.pan((now.x - previous.x) / 2, (now.y - previous.y) / 2, before > 0 ? after / before : 0,
                 (now.x + other.x) / 2 - box.left, (now.y + other.y) / 2 - box.top);
      } else if (gesture.moved) {
        view.pan(now.x - previous.x, now.y - previous.y);
      }
      gesture.pointers[event.pointerId] = now;
    }

    function up(event, cancelled) {
      if (!gesture.pointers[event.pointerId]) return;
      delete gesture.pointers[event.pointerId];
      if (--gesture.count > 0) return;
      if (!cancelled && !gesture.moved && !gesture.multi) tapped(gesture.frame, event.clientX, event.clientY);
      gesture.frame = null;
    }

    // A tap: zooms when it is the second of a double tap, else becomes a guess once no second
    // tap can follow.
    function tapped(frame, clientX, clientY) {
      var now = performance.now(), last = gesture.lastTap;
      var point = view.pictureAt(frame, clientX, clientY);
      if (last && now - last.time < DOUBLE_TAP_MS && distance(last, { x: clientX, y: clientY }) < DOUBLE_TAP_DISTANCE) {
        last.cancelled = true;
        gesture.lastTap = null;
        view.zoomAt(view.zoomFactor() > 1 ? 1 : DOUBLE_TAP_ZOOM, point.frameX, point.frameY);
        return;
      }
      var tap = { time: now, x: clientX, y: clientY, cancelled: false };
      hooks.later(function () {
        if (gesture.lastTap === tap) gesture.lastTap = null;
        if (!tap.cancelled) hooks.guess(frame, point);
      }, DOUBLE_TAP_MS);
      gesture.lastTap = tap;
    }

    // The wheel (and a touchpad's pinch, which browsers send as a wheel with the control key)
    // zooms at the pointer.
    function wheel(event) {
      var frame = event.target.closest && event.target.closest('.frame');
      if (!frame || !hooks.canTouch()) return;
      event.preventDefault();
      var point = view.pictureAt(frame, event.clientX, event.clientY);
      var pixels = event.deltaY * (event.deltaMode === 1 ? 16 : event.deltaMode === 2 ? 400 : 1);
      view.zoomAt(view.zoomFactor() * Math.exp(-pixels * WHEEL_STEP), point.frameX, point.frameY);
    }

    element.addEventListener('pointerdown', down);
    element.addEventListener('pointermove', move);
    element.addEventListener('pointerup', function (event) { up(event, false); });
    element.addEventListener('pointercancel', function (event) { up(event, true); });
    element.addEventListener('wheel', wheel, { passive: false });
    return { reset: reset };
  }

  // Escape does what a phone's back key does.
  function keys(back) {
    window.addEventListener('keydown', function (event) {
      if (event.key === 'Escape') {
        event.preventDefault();
        back();
      }
    });
  }

  game.input = { button: button, pictures: pictures, keys: keys };
})(window.quarmelGame = window.quarmelGame || {});
