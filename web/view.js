// What the page shows besides the terminal: a Run button for each program
// of the table, the line that says how the run stands, and the folder's
// files with their download links and Delete buttons. It only shows:
// what the user asks of it goes to the callbacks it is given.
'use strict';

// What the status line offers after a run, by the number of programs.
const AGAIN = ['Run it again.', 'Run it again, or the other program.', 'Run it again, or another program.'];

class PageView {
  // `document`: the page's; `programs`: the programs' table; `start(name)`
  // and `remove(name)`: what the buttons ask for.
  constructor(document, programs, { start, remove }) {
    this.document = document;
    this.statusLine = document.getElementById('status');
    this.fileList = document.getElementById('files');
    this.remove = remove;
    this.downloadUrls = [];
    const nav = document.getElementById('programs');
    this.runButtons = programs.map((program) => {
      const button = document.createElement('button');
      button.type = 'button';
      button.dataset.program = program.name;
      const about = document.createElement('span');
      about.textContent = `(${program.about}, writes ${program.writes})`;
      button.append(`Run ${program.name} `, about);
      button.addEventListener('click', () => start(program.name));
      nav.appendChild(button);
      return button;
    });
  }

  // `run`: the run under way or the last one (null before the first). A
  // run counts as under way until its files are in the folder: only then
  // do the Run buttons come back, so that the next run starts from them.
  showRun(run) {
    const going = run !== null && !run.settled;
    for (const button of this.runButtons) button.disabled = going;
    // What can be run next: the same program, or another of the page's.
    const next = AGAIN[Math.min(this.runButtons.length, AGAIN.length) - 1];
    let text;
    if (run === null) text = 'Pick a program to run.';
    else if (!run.ended) text = run.waiting ? run.name + ' is waiting for input.' : run.name + ' is running.';
    else if (!run.settled) text = run.name + ' has ended; its files are being put in the folder.';
    else {
      if (run.failure) text = run.name + ' could not be started: ' + run.failure;
      else if (run.interrupted) text = run.name + ' was stopped by Ctrl+C.';
      else text = run.name + ' ended with exit status ' + run.status + '.';
      for (const note of run.notes) text += ' ' + FolderWords.sentence(note);
      text += ' ' + next;
    }
    this.statusLine.textContent = text;
    this.statusLine.dataset.state = going ? 'running' : run === null ? 'idle' : 'ended';
  }

  // `files`: the folder's files(); `notes`: its notes(), said in
  // folder_words.js's words; `damaged`: its damaged() entries, each
  // offered for deletion.
  showFiles(files, notes, damaged = []) {
    const problem = FolderWords.problemOf(notes);
    const document = this.document;
    while (this.downloadUrls.length > 0) URL.revokeObjectURL(this.downloadUrls.pop());
    this.fileList.replaceChildren();
    const note = (text) => {
      const row = document.createElement('tr');
      const cell = document.createElement('td');
      cell.colSpan = 3;
      cell.textContent = text;
      row.appendChild(cell);
      this.fileList.appendChild(row);
    };
    if (problem) note(problem);
    if (files.length === 0 && !problem) note('No files yet: a run leaves its data file here.');
    for (const key of damaged) {
      const row = document.createElement('tr');
      row.dataset.damaged = key;
      const name = document.createElement('td');
      name.textContent = key;
      const what = document.createElement('td');
      what.textContent = 'damaged';
      const remove = document.createElement('button');
      remove.textContent = 'Delete';
      remove.addEventListener('click', () => this.remove(key));
      const removeCell = document.createElement('td');
      removeCell.appendChild(remove);
      row.append(name, what, removeCell);
      this.fileList.appendChild(row);
    }
    for (const { name, bytes, kept } of files) {
      const row = document.createElement('tr');
      row.dataset.file = name;
      const link = document.createElement('a');
      const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
      this.downloadUrls.push(url);
      link.href = url;
      link.download = name;
      link.textContent = name;
      const size = document.createElement('td');
      size.className = 'size';
      size.textContent = bytes.length + (bytes.length === 1 ? ' byte' : ' bytes') + (kept ? '' : ' (not kept)');
      const remove = document.createElement('button');
      remove.textContent = 'Delete';
      remove.dataset.delete = name;
      remove.addEventListener('click', () => this.remove(name));
      const nameCell = document.createElement('td');
      nameCell.appendChild(link);
      const removeCell = document.createElement('td');
      removeCell.appendChild(remove);
      row.append(nameCell, size, removeCell);
      this.fileList.appendChild(row);
    }
  }
}

if (typeof module === 'object' && module) module.exports = { PageView };
