// Typed text in a page reaches the prompt example: letters typed key by key, text an input method
// composes (accented and CJK characters), Backspace and Enter as keys; Escape stops the game, and
// the page says so.
import {withPage, expect} from './browser.mjs';

const promptLine = `(window.zelkor.screenText().split('\\n')[7] || '').trim()`;

await withPage(async (page) => {
  await page.load('prompt.html');
  await page.waitFor('the question', `window.zelkor.screenText().includes('What is your name?')`);

  for (const letter of 'zox') await page.tap(letter);
  await page.waitFor('the typed letters', `${promptLine} === '> zox_'`);
  await page.keyDown('Backspace', 'Backspace', 8);
  await page.keyUp('Backspace', 'Backspace', 8);
  await page.waitFor('Backspace to erase', `${promptLine} === '> zo_'`);
  // What an input method hands over arrives as text, not keys.
  await page.send('Input.insertText', {text: 'ë 漢'});
  await page.waitFor('the composed text', `${promptLine} === '> zoë 漢_'`);
  await page.keyDown('Enter', 'Enter', 13);
  await page.keyUp('Enter', 'Enter', 13);
  await page.waitFor('the greeting', `window.zelkor.screenText().includes('Hello, zoë 漢!')`);
  expect((await page.eval(promptLine)) === '> _', 'Enter takes the line');

  await page.keyDown('Escape', 'Escape', 27);
  await page.keyUp('Escape', 'Escape', 27);
  await page.waitFor('the page to say the game stopped',
                     `window.zelkor.stopped && document.getElementById('zelkor-status').textContent.includes('stopped')`);
});
