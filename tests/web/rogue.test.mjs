// The rogue example plays in a page, and its save survives a reload: the same dungeon, the hero where
// it stood.
import {withPage, expect} from './browser.mjs';

const MAP_WIDTH = 56;

// The map's columns of the screen text (also run in the page, so it names no outside constant).
function mapOf(text) {
  return text.split('\n').map((line) => line.slice(0, 56)).join('\n');
}

function heroAt(text) {
  const lines = text.split('\n');
  for (let y = 0; y < lines.length; y++) {
    const x = lines[y].slice(0, MAP_WIDTH).indexOf('@');
    if (x >= 0) return [x, y];
  }
  return null;
}

await withPage(async (page) => {
  await page.load('rogue.html');
  // The title picture until a key; then the hero's name (a text field: Enter takes the one offered);
  // then the dungeon with its panel.
  await page.tap('x');
  await page.waitFor('the name prompt', `window.zelkor.screenText().includes('What is your name')`);
  await page.keyDown('Enter', 'Enter', 13);
  await page.keyUp('Enter', 'Enter', 13);
  await page.waitFor('the dungeon', `window.zelkor.screenText().includes('Goblins:')`);
  const start = heroAt(await page.screenText());
  expect(start, 'the hero is in the dungeon');

  // Walks until the hero has moved (a wall may stand in the way of one direction).
  let moved = false;
  for (const key of ['l', 'h', 'j', 'k', 'l', 'l', 'j', 'j']) {
    await page.tap(key);
    await page.steps(3);
    const at = heroAt(await page.screenText());
    if (at && (at[0] !== start[0] || at[1] !== start[1])) moved = true;
  }
  expect(moved, 'the hero walked');
  await page.steps(5);
  const played = await page.screenText();
  expect(await page.persist(), 'the save reached IndexedDB');

  await page.send('Page.reload');
  await page.waitFor('the page to run again', 'window.zelkor && window.zelkor.step() > 2');
  const map = JSON.stringify(mapOf(played));
  await page.waitFor('the saved game', `(${mapOf.toString()})(window.zelkor.screenText()) === ${map}`)
      .catch(async (e) => {
        throw new Error(e.message + '\nplayed:\n' + mapOf(played) + '\nafter the reload:\n' + await page.screenText());
      });
  expect((await page.screenText()).includes('You go on where'), 'the log says the game goes on');
});
