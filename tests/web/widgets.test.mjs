// The widgets example in a page: typed text reaches the text field, Enter takes it, and a click on a
// menu item chooses the item drawn under the pointer (each answer shows in the message log).
import {withPage, expect} from './browser.mjs';

const COLUMNS = 80, ROWS = 24;
// The class menu's first item, in cells (the example draws the menu at 3, 5).
const MENU_X = 3, MENU_Y = 5;
const CLASSES = ['Warrior', 'Mage', 'Rogue', 'Ranger'];

// A page point inside cell (x, y) of the canvas as it is shown, in the cell's middle.
async function cellPoint(page, x, y) {
  const r = await page.eval(`(() => { const r = document.getElementById('zelkor-canvas').getBoundingClientRect();
                                      return [r.left, r.top, r.width, r.height]; })()`);
  return [r[0] + (x + 0.5) * r[2] / COLUMNS, r[1] + (y + 0.5) * r[3] / ROWS];
}

await withPage(async (page) => {
  await page.load('widgets.html');
  await page.waitFor('the widgets', `window.zelkor.screenText().includes('Escape asks before it quits')`);

  for (const letter of 'ann') await page.tap(letter);
  await page.waitFor('the typed name', `window.zelkor.screenText().split('\\n')[2].includes('ann')`);
  await page.keyDown('Enter', 'Enter', 13);
  await page.keyUp('Enter', 'Enter', 13);
  await page.waitFor('the name taken', `window.zelkor.screenText().includes('Hello, ann!')`);

  // Each item clicked in turn, from the last up: the one under the pointer is chosen.
  for (let i = CLASSES.length - 1; i >= 0; i--) {
    const [x, y] = await cellPoint(page, MENU_X + 4, MENU_Y + i);
    await page.click(x, y);
    // The item's tooltip follows the pointer and may cover the log: the pointer leaves first.
    const [awayX, awayY] = await cellPoint(page, 60, 22);
    await page.send('Input.dispatchMouseEvent', {type: 'mouseMoved', x: awayX, y: awayY});
    await page.waitFor(`the click on ${CLASSES[i]}`,
                       `window.zelkor.screenText().includes('You are a ${CLASSES[i]} now.')`);
  }
  const text = await page.screenText();
  expect(text.indexOf('You are a Warrior now.') > text.indexOf('You are a Ranger now.'),
         'the log keeps the answers in order, newest at the bottom:\n' + text);
});
