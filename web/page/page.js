// The page around the game: checks what the browser must offer, shows the loading bar while the
// data downloads, keeps the writable folder in IndexedDB, turns the browser's back gesture into
// the game's back key, and starts the game (sablecrest.js, built by scripts/web.sh).
//
// Optional settings: config.json beside the page ({"rankingServer": "http://HOST:PORT/"},
// written by ./run.sh --web), overridden by the address's ?ranking=URL.
'use strict';

(function () {
  const loading = document.getElementById('loading');
  const fill = document.getElementById('loading-fill');
  const loadingText = document.getElementById('loading-text');
  const message = document.getElementById('message');
  const canvas = document.getElementById('canvas');

  // What the page's tests and the player's browser can ask of the running page.
  const page = (window.sablecrest = {
    started: false, // the game's first frame ran
    saves: 0, // times the writable folder reached IndexedDB
    storage: 'pending', // 'indexeddb', or 'memory' when IndexedDB is unavailable
    errors: [],
    probe() {
      return JSON.parse(Module.UTF8ToString(Module._sablecrest_probe()));
    },
    back() {
      Module._sablecrest_back();
    },
  });

  function showMessage(text, banner) {
    message.textContent = text;
    message.classList.toggle('banner', !!banner);
    message.hidden = false;
  }

  function fail(text) {
    page.errors.push(text);
    loading.hidden = true;
    showMessage(text);
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('Sablecrest needs WebAssembly, which this browser does not offer. ' +
         'Open this page in a current browser.');
    return;
  }

  const SAVE_DIR = '/save';
  let syncing = false;
  let syncAgain = false;

  // Copies the writable folder to IndexedDB. The copy is one IndexedDB transaction: a tab
  // closed while it runs keeps the state of the copy before, never half of each.
  function persist() {
    if (page.storage !== 'indexeddb') {
      return;
    }
    if (syncing) {
      syncAgain = true; // the folder changed during a copy: copy again after it
      return;
    }
    syncing = true;
    Module.FS.syncfs(false, (error) => {
      syncing = false;
      if (error) {
        page.errors.push('saving to IndexedDB failed: ' + error);
        showMessage('Your progress could not be saved in this browser.', true);
      } else {
        page.saves += 1;
      }
      if (syncAgain) {
        syncAgain = false;
        persist();
      }
    });
  }

  function mountSaves() {
    const FS = Module.FS;
    FS.mkdir(SAVE_DIR);
    if (typeof indexedDB === 'undefined') {
      page.storage = 'memory';
      showMessage('This browser keeps no storage for this page: progress will be lost ' +
                  'when the page closes.', true);
      return;
    }
    FS.mount(FS.filesystems.IDBFS, {}, SAVE_DIR);
    Module.addRunDependency('saves');
    FS.syncfs(true, (error) => {
      if (error) {
        page.storage = 'memory';
        page.errors.push('reading IndexedDB failed: ' + error);
        showMessage('This browser\'s storage is unavailable (private window?): progress ' +
                    'will be lost when the page closes.', true);
      } else {
        page.storage = 'indexeddb';
      }
      Module.removeRunDependency('saves');
    });
  }

  function setProgress(fraction, text) {
    fill.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
    if (text) {
      loadingText.textContent = text;
    }
  }

  // The browser's back gesture and back button: each one goes to the game as its back key,
  // and the page stays (one history entry of our own is always kept ahead of it).
  function trapBack() {
    history.pushState({ sablecrest: true }, '');
    window.addEventListener('popstate', () => {
      history.pushState({ sablecrest: true }, '');
      if (page.started) {
        page.back();
      }
    });
  }

  async function settings() {
    const found = {};
    try {
      const answer = await fetch('config.json', { cache: 'no-store' });
      if (answer.ok) {
        Object.assign(found, await answer.json());
      }
    } catch (error) {
      // No config.json: the game's own settings.
    }
    const query = new URLSearchParams(location.search);
    if (query.get('ranking')) {
      found.rankingServer = query.get('ranking');
    }
    return found;
  }

  function load(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error('could not load ' + src));
      document.body.appendChild(script);
    });
  }

  async function start() {
    const config = await settings();
    window.Module = {
      canvas,
      arguments: ['--data-dir', SAVE_DIR],
      preRun: [
        mountSaves,
        () => {
          if (config.rankingServer) {
            ENV.SABLECREST_RANKING_SERVER_URL = config.rankingServer;
          }
        },
      ],
      persistWritableFolder: persist,
      // emscripten reports the data download as "Downloading data... (done/total)".
      setStatus(text) {
        const counts = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
        if (counts) {
          const done = Number(counts[1]);
          const total = Number(counts[2]);
          setProgress(total ? done / total : 0,
                      'Loading ' + (done / 1048576).toFixed(1) + ' / ' +
                      (total / 1048576).toFixed(1) + ' MB');
        } else if (text) {
          setProgress(0.98, 'Starting…');
        }
      },
      monitorRunDependencies() {},
      onRuntimeInitialized() {
        setProgress(1, 'Starting…');
      },
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort(what) {
        fail('Sablecrest stopped: ' + what + '. Reload the page to start again.');
      },
    };
    // The game's first frame hides the loading screen.
    Module.preRun.push(() => {
      const firstFrame = () => {
        if (Module.calledRun) {
          page.started = true;
          loading.hidden = true;
          return;
        }
        requestAnimationFrame(firstFrame);
      };
      requestAnimationFrame(firstFrame);
    });
    trapBack();
    try {
      await load('sablecrest-data.js');
      await load('sablecrest.js');
    } catch (error) {
      fail('Sablecrest could not be loaded: ' + error.message + '. Check the connection ' +
           'and reload the page.');
    }
  }

  start();
})();
