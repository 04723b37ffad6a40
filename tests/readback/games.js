// Whole games read back: a converted record, read with @sabaki/sgf, must give
// the same games as the record read with the inline rules of the Vantrel
// layout (a variation stands in parentheses right after the node it branches
// from, and the line then goes on; the line after a node is its first child,
// its variations the next ones, in their text order; variations at the end of
// a line are just the node's children, as in tree notation).
//
//   node games.js BATCH_BINARY CORPUS_FOLDER
//
// 1. The corpus as it is: every record of CORPUS_FOLDER (its sub-folders
//    flattened into names FOLDER__NAME) converted, record and output read
//    with @sabaki/sgf; both must give the same games. A record that the
//    reader cannot parse at all is counted as skipped.
// 2. The corpus in the inline layout: the games of each record that parses,
//    written out with every variation inline after its node and encoded in
//    the record's own charset, converted; the output must read as the games
//    of the original record.
// 3. Random collections: a seeded generator writes game collections in the
//    inline layout (a few handwritten ones come first); each output must read
//    as the games generated, and so must the output converted once more.
//
// "The same games": as many games; each the same tree, children in order;
// each node the same properties in the same order, identifiers as written,
// values as the reader gives them (escapes removed). The trees are built
// from @sabaki/sgf's tokens as its parser builds them, keeping identifiers
// whole ("Xyzzy", where the parser keeps "X"), and every text read is also
// parsed by the parser itself, which must give the same trees. A line break is a line
// break whether written CR LF, LF or a lone CR (the tool's load writes every
// one as CR LF), and for B and W the value "tt" is a pass, as "" is. CRs
// right before an LF are one line break with it: the load takes a byte that
// begins a code page 932 character together with the byte after it, so in a
// UTF-8 text "す" (E3 81 99) keeps the CR of a CR LF after it, and the LF is
// widened on its own ("す\r\r\n").
// Record and output are decoded alike: by the charset of the record's first
// CA[...] where iconv-lite knows it, else as UTF-8 where the bytes are valid
// UTF-8, else as code page 932. A record holding a zero byte (UTF-16) is
// saved whole: its output must be the record, byte for byte.
//
// The batch runner stops at the first record that ends in an error. In
// checks 1 and 2 that record is reported as "ended in an error (as before)"
// and the rest converted again without it; in check 3 it is a failure, shown
// with the record's text.
//
// A place in a game is written as the path from the root: the child taken
// at each step, 1 for the line's own continuation, 2 and up for the
// variations; "1*12" is twelve steps down the line. "root/1*3/2" is the
// second child of the third node after the root.
//
// Environment:
//   VANTREL_GAMES_SEED   the generator's seed (default 1), printed by check 3
//   VANTREL_GAMES_COUNT  how many random collections check 3 makes (default 3000)
//   VANTREL_GAMES_CHECKS which checks to run, e.g. "1,3" (default all three)
//   VANTREL_GAMES_SHOWN  how many differing records each check shows (default 8)
//   VANTREL_GAMES_KEEP   a folder where the records that differ or end in an
//                        error are copied, to convert them again by hand
'use strict'

const fs = require('fs')
const os = require('os')
const path = require('path')
const {spawn} = require('child_process')
const iconv = require('iconv-lite')
const sgf = require('@sabaki/sgf')
const {isUtf8} = require('./utf8')

const FOLDER_LIMIT = 500
const DIFFERENCES_PER_RECORD = 3

// --- Reading ---------------------------------------------------------------

const breaksToLf = text => text.replace(/\r*\n|\r/g, '\n')

// The charset named by the first CA[...] of the bytes, as written.
function declaredCharset(bytes) {
  const found = /(?:^|[^A-Za-z])CA\s*\[((?:[^\\\]]|\\[^])*)\]/.exec(bytes.toString('latin1'))
  return found ? found[1].replace(/\\([^])/g, '$1').trim() : null
}

// How a record (and each output made from it) is decoded.
function charsetOf(bytes) {
  const declared = declaredCharset(bytes)
  if (declared && iconv.encodingExists(declared)) return declared
  return isUtf8(bytes) ? 'UTF-8' : 'cp932'
}

const decode = (bytes, charset) => breaksToLf(iconv.decode(bytes, charset))

// The identifier @sabaki/sgf files a property under: the upper-case letters
// of one that has lower-case ones; '' means it drops the property.
const readerIdentifier = id => (id === id.toUpperCase() ? id : [...id].filter(c => c.toUpperCase() === c).join(''))

// The games of a text, built from @sabaki/sgf's tokens the way its parser
// builds them, but keeping each property as written: its identifier whole
// (the parser keeps only the capitals of "Xyzzy"), and one entry each time
// it is written. A node is {props: [{id, values}], children}.
function parseTree(text) {
  const tokens = sgf.tokenize(text)
  let at = 0
  let nextId = 0

  function sequence() {
    let anchor = null
    let node = null
    let property = null
    while (at < tokens.length) {
      const {type, value, row, col} = tokens[at]
      if (type === 'parenthesis' && value === '(') break
      if (type === 'parenthesis' && value === ')') return anchor
      if (type === 'semicolon' || node === null) {
        const last = node
        node = {id: nextId++, props: [], children: []}
        if (last !== null) last.children.push(node)
        else anchor = node
      }
      if (type === 'prop_ident') {
        const entry = {id: value, values: []}
        node.props.push(entry)
        property = entry.values
      } else if (type === 'c_value_type') {
        if (property !== null) property.push(sgf.unescapeString(value.slice(1, -1)))
      } else if (type === 'invalid') {
        throw new Error(`Unexpected token at ${row + 1}:${col + 1}`)
      } else if (type !== 'semicolon') {
        throw new Error(`Unexpected token type '${type}' at ${row + 1}:${col + 1}`)
      }
      at++
    }
    if (node === null) anchor = node = {id: null, props: [], children: []}
    while (at < tokens.length) {
      const {type, value} = tokens[at]
      if (type === 'parenthesis' && value === '(') {
        at++
        const child = sequence()
        if (child !== null) node.children.push(child)
      } else if (type === 'parenthesis' && value === ')') {
        break
      }
      at++
    }
    return anchor
  }

  const top = sequence()
  return top.id === null ? top.children : [top]
}

// A node's properties as @sabaki/sgf's parser gives them.
function readerData(node) {
  const data = {}
  for (const {id, values} of node.props) {
    const key = readerIdentifier(id)
    if (key === '') continue
    if (!(key in data)) data[key] = []
    data[key].push(...values)
  }
  return data
}

// Whether parseTree gave the trees @sabaki/sgf's own parser gives.
function agreesWithReader(games, text) {
  const theirs = sgf.parse(text)
  if (theirs.length !== games.length) return false
  const stack = games.map((game, i) => [game, theirs[i]])
  while (stack.length) {
    const [mine, their] = stack.pop()
    if (JSON.stringify(readerData(mine)) !== JSON.stringify(their.data)) return false
    if (mine.children.length !== their.children.length) return false
    mine.children.forEach((child, i) => stack.push([child, their.children[i]]))
  }
  return true
}

class InternalError extends Error {}

// The games of decoded text, or throws the reader's error.
function readGames(text) {
  const games = parseTree(text)
  if (!agreesWithReader(games, text)) throw new InternalError('games.js reads a text otherwise than @sabaki/sgf')
  return games
}

// --- Writing ---------------------------------------------------------------

function nodeText(node) {
  let text = ';'
  for (const {id, values} of node.props) {
    // An identifier with no value would run into the next one.
    text += values.length ? id + values.map(v => `[${sgf.escapeString(v)}]`).join('') : `${id} `
  }
  return text
}

// A line in the inline layout: each node, then its variations (children 2
// and up) each in parentheses, then the line goes on with its first child.
// With `ending` (a function of the node, for the generated records), a node
// may instead end its line with all of its children in parentheses, as in
// tree notation. `between` goes before each variation's "(".
function writeInlineLine(first, out, options = {}) {
  const {ending = () => false, between = () => ''} = options
  for (let node = first; node; node = node.children[0]) {
    out.push(nodeText(node))
    if (node.children.length && ending(node)) {
      for (const child of node.children) {
        out.push(between(), '(')
        writeInlineLine(child, out, options)
        out.push(')')
      }
      return
    }
    for (let k = 1; k < node.children.length; k++) {
      out.push(between(), '(')
      writeInlineLine(node.children[k], out, options)
      out.push(')')
    }
    out.push(between())
  }
}

function inlineText(games, options = {}) {
  const out = []
  for (const game of games) {
    out.push('(')
    writeInlineLine(game, out, options)
    out.push(')', options.afterGame ?? '\n')
  }
  return out.join('')
}

function writeStandardLine(first, out) {
  for (let node = first; node; ) {
    out.push(nodeText(node))
    if (node.children.length > 1) {
      for (const child of node.children) {
        out.push('(')
        writeStandardLine(child, out)
        out.push(')')
      }
      return
    }
    node = node.children[0]
  }
}

function standardText(games) {
  const out = []
  for (const game of games) {
    out.push('(')
    writeStandardLine(game, out)
    out.push(')\n')
  }
  return out.join('')
}

// --- Comparing -------------------------------------------------------------

const show = text => JSON.stringify(text)
const clip = (text, length = 60) => (text.length > length ? text.slice(0, length) + '...' : text)

function sameValue(id, expected, actual) {
  if (expected === actual) return true
  return (id === 'B' || id === 'W') && (expected === 'tt' || expected === '') && (actual === 'tt' || actual === '')
}

// A property as SGF text, its values escaped and cut short, line breaks and
// tabs shown as \n, \r and \t, so that each difference stays on one line.
function describeProperty({id, values}, length = 40, most = 12) {
  const flat = text => text.replace(/\r/g, '\\r').replace(/\n/g, '\\n').replace(/\t/g, '\\t')
  const shown = values.slice(0, most).map(v => `[${flat(clip(sgf.escapeString(v), length))}]`).join('')
  return id + shown + (values.length > most ? `...(${values.length} values)` : '')
}

function describeNode(node) {
  if (node.props.length === 0) return 'empty node'
  const text = node.props.slice(0, 2).map(p => describeProperty(p, 12, 2)).join('')
  return node.props.length > 2 ? `${text} ...` : text
}

function describePath(steps) {
  let text = 'root'
  for (let i = 0; i < steps.length; ) {
    let run = 1
    while (i + run < steps.length && steps[i + run] === steps[i]) run++
    text += `/${steps[i] + 1}${run > 1 ? `*${run}` : ''}`
    i += run
  }
  return text
}

// Where two texts first differ, with a little of each around that place.
function textDifference(expected, actual) {
  let i = 0
  while (i < expected.length && i < actual.length && expected[i] === actual[i]) i++
  const from = Math.max(0, i - 12)
  return (
    `differs from character ${i} on (${expected.length} characters, read ${actual.length}): ` +
    `${show(expected.slice(from, i + 24))} read as ${show(actual.slice(from, i + 24))}`
  )
}

// The first difference in the properties of two nodes at `place` (a
// function giving its description), or null.
function compareNode(expected, actual, place) {
  const expectedIds = expected.props.map(p => p.id)
  const actualIds = actual.props.map(p => p.id)
  if (expectedIds.join(' ') !== actualIds.join(' ')) {
    let k = 0
    while (k < expectedIds.length && expectedIds[k] === actualIds[k]) k++
    const what =
      k >= expectedIds.length
        ? `${describeProperty(actual.props[k])} added`
        : k >= actualIds.length
          ? `${describeProperty(expected.props[k])} missing`
          : `${describeProperty(expected.props[k])} read as ${describeProperty(actual.props[k])}`
    const list = ids => clip(ids.join(' ')) || 'none'
    return `${place()}: property ${k + 1}: ${what} (properties ${list(expectedIds)} read as ${list(actualIds)})`
  }
  for (let k = 0; k < expected.props.length; k++) {
    const {id, values} = expected.props[k]
    const read = actual.props[k].values
    if (values.length !== read.length) {
      return `${place()}: property ${k + 1}: ${describeProperty({id, values})} read as ${describeProperty({id, values: read})}`
    }
    for (let v = 0; v < values.length; v++) {
      if (!sameValue(id, values[v], read[v])) {
        const which = values.length > 1 ? ` value ${v + 1}` : ''
        return `${place()}: property ${k + 1} ${id}${which} ${textDifference(values[v], read[v])}`
      }
    }
  }
  return null
}

// The differences between two lists of games, in the order of a walk down
// each tree, the first `limit` of them; a node whose children differ in
// number is reported once, and not walked below.
function compareGames(expected, actual, limit = DIFFERENCES_PER_RECORD) {
  const differences = []
  if (expected.length !== actual.length) {
    differences.push(`${expected.length} game(s) read as ${actual.length}`)
  }
  // A place is its parent's place and the child taken, spelt out only for
  // a difference: a line of thousands of nodes stays linear.
  const stepsTo = place => {
    const steps = []
    for (let p = place; p; p = p.parent) steps.push(p.child)
    return steps.reverse()
  }
  const stack = []
  for (let g = Math.min(expected.length, actual.length) - 1; g >= 0; g--) stack.push([expected[g], actual[g], g, null])
  while (stack.length && differences.length < limit) {
    const [e, a, game, place] = stack.pop()
    const where = () => `game ${game + 1}, node ${describePath(stepsTo(place))} (${describeNode(e)})`
    const found = compareNode(e, a, where)
    if (found) differences.push(found)
    if (e.children.length !== a.children.length) {
      const list = node => node.children.map(describeNode).join(', ') || 'none'
      differences.push(
        `${where()}: ${e.children.length} child(ren) read as ${a.children.length}: ` +
          `${clip(list(e), 80)} read as ${clip(list(a), 80)}`
      )
      continue
    }
    for (let i = e.children.length - 1; i >= 0; i--) stack.push([e.children[i], a.children[i], game, {parent: place, child: i}])
  }
  return differences.slice(0, limit)
}

// A copy of games with every value's line breaks written LF, as the reader
// gives them from a text whose breaks were made LF.
function withLfBreaks(games) {
  const copy = node => ({
    props: node.props.map(({id, values}) => ({id, values: values.map(breaksToLf)})),
    children: node.children.map(copy)
  })
  return games.map(copy)
}

// --- The batch runner ------------------------------------------------------

function run(program, args) {
  return new Promise((resolve, reject) => {
    const child = spawn(program, args, {stdio: ['ignore', 'pipe', 'pipe']})
    const out = []
    const err = []
    child.stdout.on('data', chunk => out.push(chunk))
    child.stderr.on('data', chunk => err.push(chunk))
    child.on('error', reject)
    child.on('close', (status, signal) =>
      resolve({status, signal, stdout: Buffer.concat(out).toString('utf8'), stderr: Buffer.concat(err).toString('utf8')})
    )
  })
}

// How the runner ended when it ended neither well nor on an error naming
// one of `left`; null when it did one of those.
function breakdown(result, left) {
  if (result.status === 0) return null
  const errorLine = result.stdout.split('\n').find(line => line.startsWith('error: '))
  if (result.status === 1 && errorLine && [...left].some(n => errorLine.startsWith(`error: ${n}: `))) return null
  const how = result.signal ? `was killed by ${result.signal}` : `ended with status ${result.status}`
  const said = (result.stderr.trim().split('\n').pop() || '').slice(0, 300)
  return `the batch runner ${how} on it${said ? ` (${said})` : ''}`
}

// Converts the record files `names` of `folder` into folder/NewFile. Each
// record that stops the batch with an error is taken out of the folder and
// the records not yet converted go through again. Should the runner end
// otherwise (killed by a signal, or an error naming no record), each record
// not yet converted goes through alone, so that the ones it ends on are
// known. Returns the records that ended in an error, with the runner's
// message, and those the runner broke down on, with how it ended.
async function convertFolder(batch, folder, names) {
  const left = new Set(names)
  const errors = new Map()
  const crashes = new Map()
  const alone = `${folder}-alone`
  let together = true
  while (left.size) {
    const name = together ? null : [...left][0]
    if (name !== null) {
      fs.mkdirSync(alone, {recursive: true})
      fs.renameSync(path.join(folder, name), path.join(alone, name))
    }
    const result = await run(batch, ['--verbose', name === null ? folder : alone])
    if (name !== null) {
      left.delete(name)
      fs.rmSync(path.join(alone, name))
      const output = path.join(alone, 'NewFile', name)
      if (fs.existsSync(output)) {
        fs.mkdirSync(path.join(folder, 'NewFile'), {recursive: true})
        fs.renameSync(output, path.join(folder, 'NewFile', name))
      }
    }
    const lines = result.stdout.split('\n')
    const broken = breakdown(result, name === null ? left : new Set([name]))
    if (broken !== null && name !== null) {
      crashes.set(name, broken)
      fs.rmSync(path.join(folder, 'NewFile', name), {force: true})
      continue
    }
    if (result.status === 0) {
      if (name === null) return {errors, crashes}
      continue
    }
    // The records saved before the batch stopped keep their outputs; only
    // the rest go through again.
    for (const line of lines) {
      const saved = /^(?:converted|copied as already in tree notation): (.*)$/.exec(line)
      if (saved && left.has(saved[1])) {
        left.delete(saved[1])
        fs.unlinkSync(path.join(folder, saved[1]))
      }
    }
    if (broken !== null) {
      together = false
      continue
    }
    const errorLine = lines.find(line => line.startsWith('error: '))
    const stopped = name !== null ? name : [...left].find(n => errorLine.startsWith(`error: ${n}: `))
    errors.set(stopped, errorLine.slice(`error: ${stopped}: `.length))
    if (name === null) {
      left.delete(stopped)
      fs.unlinkSync(path.join(folder, stopped))
    }
  }
  return {errors, crashes}
}

// Writes records ({name, bytes}) into folders of at most 500 under `base`,
// converts them two folders at a time, and gives each record its output
// (null where there is none), the runner's error message, or how the runner
// broke down on it.
async function convertAll(batch, base, records) {
  const folders = []
  for (let i = 0; i < records.length; i += FOLDER_LIMIT) {
    const folder = path.join(base, String(folders.length).padStart(3, '0'))
    fs.mkdirSync(folder, {recursive: true})
    const chunk = records.slice(i, i + FOLDER_LIMIT)
    for (const record of chunk) fs.writeFileSync(path.join(folder, record.name), record.bytes)
    folders.push({folder, chunk})
  }
  const workers = Math.max(1, Math.min(2, os.cpus().length))
  let next = 0
  const results = new Map()
  await Promise.all(
    Array.from({length: workers}, async () => {
      while (next < folders.length) {
        const {folder, chunk} = folders[next++]
        const {errors, crashes} = await convertFolder(batch, folder, chunk.map(r => r.name))
        for (const record of chunk) {
          const output = path.join(folder, 'NewFile', record.name)
          results.set(record.name, {
            error: errors.get(record.name),
            crash: crashes.get(record.name),
            output: errors.has(record.name) || crashes.has(record.name) || !fs.existsSync(output) ? null : fs.readFileSync(output)
          })
        }
      }
    })
  )
  return results
}

// --- Reporting -------------------------------------------------------------

class Tally {
  constructor(title) {
    this.title = title
    this.records = 0
    this.same = 0
    this.different = []
    this.skipped = new Map()
    this.errors = []
    this.failedErrors = []
  }
  skip(name, why) {
    if (!this.skipped.has(why)) this.skipped.set(why, [])
    this.skipped.get(why).push(name)
  }
  print(shown, seconds) {
    const counts = [`${this.records} records`, `${this.same} same games`, `${this.different.length} different`]
    if (this.failedErrors.length) counts.push(`${this.failedErrors.length} ended in an error`)
    if (this.errors.length) counts.push(`${this.errors.length} ended in an error (as before)`)
    const skipped = [...this.skipped.values()].reduce((sum, names) => sum + names.length, 0)
    counts.push(`${skipped} skipped`)
    console.log(`${this.title}: ${counts.join(', ')} (${seconds.toFixed(1)} s)`)
    for (const [why, names] of this.skipped) {
      console.log(`  skipped, ${why}: ${names.length}: ${clip(names.join(' '), 300)}`)
    }
    for (const {name, message} of this.errors) console.log(`  ended in an error (as before): ${name}: ${message}`)
    for (const problem of this.unexpected) console.log(`  NOT AS EXPECTED: ${problem}`)
    for (const {name, message, text} of this.failedErrors.slice(0, shown)) {
      console.log(`  ENDED IN AN ERROR ${name}: ${message}\n    record: ${show(text)}`)
    }
    if (this.failedErrors.length > shown) {
      console.log(`  ... and ${this.failedErrors.length - shown} more record(s) ended in an error: ` +
                  clip(this.failedErrors.slice(shown).map(d => d.name).join(' '), 600))
    }
    for (const {name, differences, text} of this.different.slice(0, shown)) {
      console.log(`  DIFFERENT ${name}:`)
      for (const difference of differences) console.log(`    ${difference}`)
      if (text !== undefined) console.log(`    record: ${clip(show(text), 1200)}`)
    }
    if (this.different.length > shown) {
      console.log(`  ... and ${this.different.length - shown} more different record(s): ` +
                  clip(this.different.slice(shown).map(d => d.name).join(' '), 600))
    }
  }
  // Checks 1 and 2 on the corpus of real records: at least `same` records
  // must read back as the same games, and exactly the records named in
  // `errors` end in an error (beyond the first reader's capacities), so that
  // a conversion that errs on more records, or reads fewer back, fails.
  expect({same, errors}) {
    this.expected = {same, errors: [...errors].sort()}
  }
  get unexpected() {
    if (!this.expected) return []
    const problems = []
    if (this.same < this.expected.same) {
      problems.push(`${this.same} records read back as the same games, at least ${this.expected.same} must`)
    }
    const errors = this.errors.map(e => e.name).sort()
    if (errors.join(' ') !== this.expected.errors.join(' ')) {
      problems.push(`records that ended in an error: ${errors.join(' ') || 'none'}; ` +
                    `expected: ${this.expected.errors.join(' ') || 'none'}`)
    }
    return problems
  }
  get failed() {
    return this.different.length > 0 || this.failedErrors.length > 0 || this.unexpected.length > 0
  }
}

function keep(bytes, name) {
  const folder = process.env.VANTREL_GAMES_KEEP
  if (!folder) return
  fs.mkdirSync(folder, {recursive: true})
  fs.writeFileSync(path.join(folder, name), bytes)
}

// What is wrong with one output, as a list of differences (none: the same
// games). `expected` is null for a record that must be saved whole.
function outputDifferences(bytes, result, expected, charset) {
  if (result.crash !== undefined) return [result.crash]
  if (result.output === null) return ['no output in NewFile']
  if (expected === null) {
    if (Buffer.compare(bytes, result.output) === 0) return []
    let i = 0
    while (i < bytes.length && bytes[i] === result.output[i]) i++
    return [`holds a zero byte and is not saved whole: ${bytes.length} bytes written as ${result.output.length}, the first difference at byte ${i}`]
  }
  let games
  try {
    games = readGames(decode(result.output, charset))
  } catch (error) {
    if (error instanceof InternalError) throw error
    return [`the output does not parse: ${error.message}`]
  }
  return compareGames(expected, games)
}

// Whether an output is its record again, line breaks aside: a record in
// tree notation saved so must read as the same games, or the comparison
// itself is wrong.
const unchanged = (output, record) =>
  output !== null && breaksToLf(output.toString('latin1')) === breaksToLf(record.toString('latin1'))

// Counts one record as the same games or as different.
function tallyRecord(tally, name, bytes, differences, extra = {}) {
  if (differences.length === 0) {
    tally.same++
    return
  }
  tally.different.push({name, differences, ...extra})
  keep(bytes, name)
}

// --- Checks 1 and 2: the corpus --------------------------------------------

function corpusRecords(corpus) {
  const records = []
  const visit = (folder, prefix) => {
    for (const entry of fs.readdirSync(folder, {withFileTypes: true}).sort((a, b) => (a.name < b.name ? -1 : 1))) {
      const full = path.join(folder, entry.name)
      if (entry.isDirectory()) visit(full, `${prefix}${entry.name}__`)
      else if (entry.isFile() && /\.sgf$/i.test(entry.name)) records.push({name: prefix + entry.name, bytes: fs.readFileSync(full)})
    }
  }
  visit(corpus, '')
  return records
}

// What checks 1 and 2 find in the corpus of 320 real records (../shared/corpus),
// checked when the corpus holds exactly those records: the least number read
// back as the same games, and every record that ends in an error. A record
// added to the corpus changes them; say why when they are raised.
const CORPUS_RECORDS = 320
const CORPUS_EXPECTED = {
  1: {
    same: 315,
    errors: ['libsgfcplusplus__deep-game-tree.sgf', 'littlego__Illegal_games__too-many-moves.sgf']
  },
  2: {
    same: 304,
    errors: [
      'libsgfcplusplus__deep-game-tree.sgf',
      'littlego__19x19__maximum-number-of-moves.sgf',
      'littlego__Illegal_games__too-many-moves.sgf'
    ]
  }
}

function expectCorpus(tally, check, records) {
  if (records.length === CORPUS_RECORDS) {
    tally.expect(CORPUS_EXPECTED[check])
  } else {
    console.log(`check ${check}: ${records.length} records, not the corpus of ${CORPUS_RECORDS}: ` +
                'the least number read back and the records ending in an error are not checked')
  }
}

// The record's games, or null with the reason it is left out.
function originalGames(record) {
  if (record.bytes.includes(0)) return {games: null, why: 'holds a zero byte'}
  const charset = charsetOf(record.bytes)
  try {
    return {games: readGames(decode(record.bytes, charset)), charset}
  } catch (error) {
    if (error instanceof InternalError) throw error
    return {games: null, charset, why: '@sabaki/sgf cannot parse it'}
  }
}

async function corpusAsItIs(batch, work, records) {
  const tally = new Tally('check 1, the corpus as it is')
  expectCorpus(tally, 1, records)
  const results = await convertAll(batch, path.join(work, 'corpus'), records)
  for (const record of records) {
    tally.records++
    const result = results.get(record.name)
    if (result.error !== undefined) {
      tally.errors.push({name: record.name, message: result.error})
      continue
    }
    const {games, charset, why} = originalGames(record)
    if (why === 'holds a zero byte') {
      tallyRecord(tally, record.name, record.bytes, outputDifferences(record.bytes, result, null))
      continue
    }
    if (!games) {
      tally.skip(record.name, why)
      continue
    }
    const differences = outputDifferences(record.bytes, result, games, charset)
    if (differences.length && unchanged(result.output, record.bytes)) {
      throw new InternalError(`${record.name}: saved as it was, yet compared as different: ${differences[0]}`)
    }
    tallyRecord(tally, record.name, record.bytes, differences)
  }
  return tally
}

async function corpusInline(batch, work, records) {
  const tally = new Tally('check 2, the corpus in the inline layout')
  expectCorpus(tally, 2, records)
  const inline = []
  for (const record of records) {
    tally.records++
    const {games, charset, why} = originalGames(record)
    if (!games) {
      tally.skip(record.name, why)
      continue
    }
    const text = inlineText(games)
    const bytes = iconv.encode(text, charset)
    if (decode(bytes, charset) !== text || charsetOf(bytes) !== charset) {
      tally.skip(record.name, `its games do not come back through its charset`)
      continue
    }
    inline.push({name: record.name, bytes, games, charset})
  }
  const results = await convertAll(batch, path.join(work, 'inline'), inline)
  for (const record of inline) {
    const result = results.get(record.name)
    if (result.error !== undefined) tally.errors.push({name: record.name, message: result.error})
    else tallyRecord(tally, record.name, record.bytes, outputDifferences(record.bytes, result, record.games, record.charset))
  }
  return tally
}

// --- Check 3: random collections -------------------------------------------

// sfc32, its state set from the seed by splitmix32.
function randomSource(seed) {
  let s = seed >>> 0
  const split = () => {
    s = (s + 0x9e3779b9) >>> 0
    let z = s
    z = Math.imul(z ^ (z >>> 16), 0x85ebca6b)
    z = Math.imul(z ^ (z >>> 13), 0xc2b2ae35)
    return (z ^ (z >>> 16)) >>> 0
  }
  let a = split()
  let b = split()
  let c = split()
  let d = split()
  const next = () => {
    const t = (((a + b) >>> 0) + d) >>> 0
    d = (d + 1) >>> 0
    a = b ^ (b >>> 9)
    b = (c + (c << 3)) >>> 0
    c = (c << 21) | (c >>> 11)
    c = (c + t) >>> 0
    return t / 4294967296
  }
  for (let i = 0; i < 12; i++) next()
  const random = {
    next,
    int: n => Math.floor(next() * n),
    chance: p => next() < p,
    pick: list => list[Math.floor(next() * list.length)],
    between: (low, high) => low + Math.floor(next() * (high - low + 1))
  }
  return random
}

const LETTERS = 'abcdefghijklmnopqrs'
const COMMENT_PIECES = [
  '(', ')', ';', '))', 'B[', 'C[', ']', '\\', ')\n)', ')\r\n)', '(;B[pd];W[dd])', 'W[aa]', '[', '\\]',
  ']\\', '\n', '\r\n', ' ', ' ', 'Black', 'a good move', 'ko', 'resigns', 'W+R', '12', ':', '\t'
]
const JAPANESE_PIECES = ['乱暴', 'ソ', '表', '能', '十', '黒番', '白', '本因坊秀策', 'です。', '（', '）', '「変化」']
const NAMES = ['Honinbo Shusaku', 'Go Seigen', 'GNU Go', 'A]B', 'x(y)z', 'me;you', 'B[aa]']
const JAPANESE_NAMES = ['本因坊秀策', '井山裕太', '表十能ソ']

function generator(random) {
  const point = () => LETTERS[random.int(19)] + LETTERS[random.int(19)]
  const points = () => Array.from({length: random.between(1, 5)}, point)
  const move = () => (random.chance(0.05) ? 'tt' : random.chance(0.05) ? '' : point())
  let japanese = false
  const text = (low, high) => {
    const pieces = []
    for (let n = random.between(low, high); n > 0; n--) {
      pieces.push(japanese && random.chance(0.3) ? random.pick(JAPANESE_PIECES) : random.pick(COMMENT_PIECES))
    }
    return pieces.join('')
  }
  const name = () => (japanese && random.chance(0.5) ? random.pick(JAPANESE_NAMES) : random.pick(NAMES))
  const label = () => `${point()}:${random.pick(['A', 'B', '1', '12', 'x'])}`

  const extra = {
    C: () => [text(1, 8)],
    GC: () => [text(1, 5)],
    LB: () => Array.from({length: random.between(1, 3)}, label),
    TR: points,
    SQ: points,
    MN: () => [String(random.between(1, 300))],
    BL: () => [`${random.between(0, 3600)}.${random.int(10)}`],
    WL: () => [`${random.between(0, 3600)}`],
    OB: () => [String(random.between(0, 25))],
    OW: () => [String(random.between(0, 25))],
    N: () => [text(1, 2)],
    Xyzzy: () => [text(0, 3)],
    PlaCe: () => [name()]
  }
  const moveExtras = ['C', 'C', 'C', 'GC', 'LB', 'TR', 'SQ', 'MN', 'BL', 'WL', 'OB', 'OW', 'N', 'Xyzzy']
  const setupExtras = ['AB', 'AW', 'AE', 'C', 'LB', 'TR', 'SQ', 'N', 'PlaCe']
  const setup = {AB: points, AW: points, AE: points}

  function nodeProps() {
    if (random.chance(0.12)) return []
    const count = random.between(1, 4)
    const props = []
    const taken = new Set()
    const add = (id, values) => {
      if (taken.has(readerIdentifier(id))) return
      taken.add(readerIdentifier(id))
      props.push({id, values})
    }
    const setupNode = random.chance(0.15)
    if (!setupNode && count > 0) add(random.pick(['B', 'W']), [move()])
    for (let tries = 0; props.length < count && tries < 10; tries++) {
      const id = random.pick(setupNode ? setupExtras : moveExtras)
      add(id, (setup[id] || extra[id])())
    }
    if (random.chance(0.15)) props.reverse()
    return props
  }

  function rootProps() {
    const props = []
    const maybe = (p, id, values) => random.chance(p) && props.push({id, values})
    maybe(0.8, 'GM', ['1'])
    maybe(0.4, 'FF', ['4'])
    maybe(0.7, 'SZ', [random.pick(['19', '13', '9'])])
    maybe(0.6, 'PB', [name()])
    maybe(0.6, 'PW', [name()])
    maybe(0.2, 'KM', ['6.5'])
    maybe(0.2, 'AB', points())
    maybe(0.3, 'GC', [text(1, 5)])
    maybe(0.3, 'C', [text(1, 8)])
    return props
  }

  // A line of `length` nodes below `node`, each node with a chance of
  // variations after it, nested up to a few levels.
  function grow(node, length, depth, budget) {
    for (let i = 0; i <= length && budget.nodes > 0; i++) {
      const line = i < length ? {props: nodeProps(), children: []} : null
      if (line) {
        budget.nodes--
        node.children.push(line)
      }
      if (depth < 4 && random.chance(depth === 0 ? 0.12 : 0.2)) {
        for (let k = random.chance(0.3) ? random.between(2, 3) : 1; k > 0 && budget.nodes > 0; k--) {
          const variation = {props: nodeProps(), children: []}
          budget.nodes--
          node.children.push(variation)
          grow(variation, random.between(0, 6), depth + 1, budget)
        }
      }
      if (!line) break
      node = line
    }
  }

  // A collection and the way it is written: its charset and its text.
  return function collection() {
    const style = random.pick(['plain', 'plain', 'UTF-8', 'Shift_JIS', 'utf8-undeclared'])
    japanese = style !== 'plain' || random.chance(0.3)
    const budget = {nodes: random.between(5, 80)}
    const games = Array.from({length: random.pick([1, 1, 1, 2, 3])}, () => {
      const root = {props: rootProps(), children: []}
      grow(root, random.chance(0.1) ? 0 : random.between(1, 30), 0, budget)
      return root
    })
    if (style === 'UTF-8' || style === 'Shift_JIS') {
      games[0].props.splice(random.int(games[0].props.length + 1), 0, {id: 'CA', values: [style]})
    }
    // Some collections end a line now and then with its node's children,
    // all in parentheses, as tree notation does; the others keep to
    // variations followed by the line.
    const endings = random.chance(0.3)
    const lineBreak = random.pick(['', '\n', '\r\n'])
    const text = inlineText(games, {
      ending: () => endings && random.chance(0.15),
      between: () => (lineBreak && random.chance(0.15) ? lineBreak : ''),
      afterGame: lineBreak || '\n'
    })
    return {games, text, encoding: style === 'plain' ? 'cp932' : style === 'utf8-undeclared' ? 'UTF-8' : style}
  }
}

// The handwritten collections: inline layout, and the same games in tree
// notation.
const HANDWRITTEN = [
  ['(;GM[1];B[pd];W[dd](;B[dp];W[pp]);B[pp];W[dp])', '(;GM[1];B[pd];W[dd](;B[pp];W[dp])(;B[dp];W[pp]))'],
  ['(;GM[1];B[pd](;W[dd])(;W[dp]))', '(;GM[1];B[pd](;W[dd])(;W[dp]))'],
  ['(;GM[1](;B[dd]);B[pp];W[dp])', '(;GM[1](;B[pp];W[dp])(;B[dd]))'],
  [
    '(;GM[1];B[aa](;W[bb](;B[cc]);B[dd])(;W[ee]);W[ff];B[gg])',
    '(;GM[1];B[aa](;W[ff];B[gg])(;W[bb](;B[dd])(;B[cc]))(;W[ee]))'
  ],
  ['(;GM[1];B[aa](;W[bb]);W[cc])\n(;GM[1];B[dd];;W[tt]C[a(b)c])', '(;GM[1];B[aa](;W[cc])(;W[bb]))(;GM[1];B[dd];;W[tt]C[a(b)c])'],
  ['(;GM[1];B[aa]C[x](;W[bb]C[\\]]);W[cc])', '(;GM[1];B[aa]C[x](;W[cc])(;W[bb]C[\\]]))'],
  // Tree notation already: each reads as itself.
  ['(;GM[1];B[pd](;W[dd])(;W[dp]))', '(;GM[1];B[pd](;W[dd])(;W[dp]))'],
  [
    '(;GM[1]FF[4]SZ[19]PB[Black]PW[White]C[two\r\nlines];B[pd]C[a \\] b (c) ;d];W[]\n(;B[tt])(;B[dd]AB[aa][bb]LB[cc:A]))\n(;GM[1];B[aa])',
    '(;GM[1]FF[4]SZ[19]PB[Black]PW[White]C[two\r\nlines];B[pd]C[a \\] b (c) ;d];W[]\n(;B[tt])(;B[dd]AB[aa][bb]LB[cc:A]))\n(;GM[1];B[aa])'
  ]
]

async function randomCollections(batch, work, seed, count) {
  const tally = new Tally(`check 3, random collections (seed ${seed})`)
  console.log(`check 3: ${HANDWRITTEN.length} handwritten collections, then ${count} random ones from seed ${seed} ` +
              '(VANTREL_GAMES_COUNT, VANTREL_GAMES_SEED)')
  const random = randomSource(seed)
  const collection = generator(random)
  const records = []
  HANDWRITTEN.forEach(([inline, standard], i) => {
    const games = readGames(breaksToLf(standard))
    records.push({name: `hand${i + 1}.sgf`, bytes: Buffer.from(inline), games, charset: 'UTF-8', standard: inline === standard})
  })
  for (let i = 1; i <= count; i++) {
    const {games, text, encoding} = collection()
    // Undeclared Shift-JIS is never valid UTF-8 here: each Japanese piece
    // begins with a byte that begins no UTF-8 character.
    const bytes = iconv.encode(text, encoding)
    const charset = charsetOf(bytes)
    const expected = withLfBreaks(games)
    // The generated games as a reader sees them: a mismatch is this
    // script's own mistake.
    const differences = compareGames(expected, readGames(standardText(games)))
    if (differences.length || decode(bytes, charset) !== breaksToLf(text)) {
      throw new InternalError(`random collection ${i} (seed ${seed}) is not what was generated: ${differences.join('; ')}`)
    }
    records.push({name: `random${String(i).padStart(5, '0')}.sgf`, bytes, games: expected, charset})
  }
  tally.records = records.length

  // A record is the same games when its output is, and the output
  // converted once more (it is in tree notation now) still is.
  const first = await convertAll(batch, path.join(work, 'random'), records)
  const again = []
  for (const record of records) {
    const result = first.get(record.name)
    const text = decode(record.bytes, record.charset)
    if (result.error !== undefined) {
      tally.failedErrors.push({name: record.name, message: result.error, text})
      keep(record.bytes, record.name)
      continue
    }
    const differences = outputDifferences(record.bytes, result, record.games, record.charset)
    if (record.standard && differences.length && unchanged(result.output, record.bytes)) {
      throw new InternalError(`${record.name}: saved as it was, yet compared as different: ${differences[0]}`)
    }
    if (differences.length) tallyRecord(tally, record.name, record.bytes, differences, {text})
    else again.push({...record, output: result.output})
  }
  const second = await convertAll(batch, path.join(work, 'again'), again.map(r => ({name: r.name, bytes: r.output})))
  for (const record of again) {
    const result = second.get(record.name)
    const text = decode(record.bytes, record.charset)
    const name = `${record.name} (its output converted again)`
    if (result.error !== undefined) {
      tally.failedErrors.push({name, message: result.error, text})
      keep(record.bytes, record.name)
      continue
    }
    tallyRecord(tally, name, record.bytes, outputDifferences(record.output, result, record.games, record.charset), {text})
  }
  return tally
}

// --- Checks of the checks --------------------------------------------------

// The comparison and the inline writer on cases whose answer is known; a
// wrong answer here is this script's mistake, and nothing else is run.
function selfCheck() {
  const problems = []
  const read = text => readGames(breaksToLf(text))
  const expectSame = (a, b, why) => {
    const found = compareGames(read(a), read(b))
    if (found.length) problems.push(`${why}: ${found.join('; ')}`)
  }
  const expectDifferent = (a, b, why, pattern) => {
    const found = compareGames(read(a), read(b))
    if (!found.length) problems.push(`${why}: no difference found`)
    else if (pattern && !pattern.test(found[0])) problems.push(`${why}: reported as ${found[0]}`)
  }
  const base = '(;GM[1]SZ[19]PB[x];B[pd]C[a\\]b];W[dd](;B[dp];W[pp])(;B[pp];W[dp]))'
  expectSame(base, base, 'a record against itself')
  expectSame('(;GM[1];B[tt];W[])', '(;GM[1];B[];W[tt])', 'a pass as tt and as an empty value')
  expectSame('(;C[one\r\ntwo\rthree])', '(;C[one\ntwo\nthree])', 'line breaks CR LF, lone CR and LF')
  expectSame('(;C[a\\\r\nb])', '(;C[a\\\nb])', 'a soft line break')
  expectSame('(;GM[1] ;B [pd]\n;W[dd])', '(;GM[1];B[pd];W[dd])', 'white space between tokens')
  expectDifferent('(;C[tt])', '(;C[])', 'tt outside a move', /property 1 C /)
  expectDifferent('(;AB[tt])', '(;AB[])', 'tt in a setup', /property 1 AB /)
  expectDifferent('(;C[a\nb])', '(;C[ab])', 'a line break lost', /differs from character 1/)
  expectDifferent(base, base.replace('C[a\\]b]', 'C[a]'), 'a changed comment', /node root\/1 \(B\[pd\]C\[a\\\]b\]\): property 2 C /)
  expectDifferent(base, base.replace('C[a\\]b]', ''), 'a lost comment', /property 2: C\[a\\\]b\] missing/)
  expectDifferent(base, base.replace('PB[x]', 'PB[x]PW[y]'), 'an added property', /node root \(.*property 4: PW\[y\] added/)
  expectDifferent(base, base.replace('GM[1]SZ[19]', 'SZ[19]GM[1]'), 'properties reordered', /property 1:/)
  expectDifferent('(;Xyzzy[1])', '(;X[1])', 'an identifier shortened', /Xyzzy\[1\] read as X\[1\]/)
  expectDifferent('(;AB[aa][bb])', '(;AB[aa]AB[bb])', 'values split over two properties')
  expectDifferent(base, base.replace('(;B[dp];W[pp])(;B[pp];W[dp])', '(;B[pp];W[dp])(;B[dp];W[pp])'), 'children swapped', /node root\/1\*3 \(B\[dp\]\): property 1 B /)
  expectDifferent(base, base.replace(';W[pp])', ')'), 'a node lost', /node root\/1\*3 \(B\[dp\]\): 1 child\(ren\) read as 0: W\[pp\] read as none/)
  expectDifferent(base, base + base, 'a game added', /1 game\(s\) read as 2/)
  expectSame('(;GM[1];B[aa];W[bb])', '(;GM[1];B[aa](;W[bb]))', 'a single child in parentheses')

  // The inline layout, both ways.
  for (const [inline, standard] of HANDWRITTEN) {
    const written = inlineText(read(standard), {afterGame: ''})
    if (written !== inline.replace(/\n/g, '') && inline !== standard) problems.push(`inline writer: ${standard} written as ${written}, not ${inline}`)
    const again = standardText(read(standard))
    const found = compareGames(read(standard), read(again))
    if (found.length || (!/\s/.test(standard) && again.replace(/\n/g, '') !== standard)) {
      problems.push(`tree notation writer: ${show(standard)} written as ${show(again)} ${found.join('; ')}`)
    }
  }
  // A deep line, as the corpus has, must not exhaust the stack.
  const deep = `(;GM[1]${';B[aa];W[bb]'.repeat(20000)})`
  expectSame(deep, inlineText(read(deep)), 'a line of 40000 moves written inline')

  const charsets = [
    [Buffer.from('(;CA[UTF-8]C[\u4e71])'), 'UTF-8'],
    [Buffer.from('(;C[x]ca[latin1];CA[Big5])'), 'Big5'],
    [Buffer.from('(;CA[ISO-2022-JP])'), 'UTF-8'],
    [iconv.encode('(;C[表])', 'cp932'), 'cp932'],
    [Buffer.from('(;C[plain])'), 'UTF-8']
  ]
  for (const [bytes, charset] of charsets) {
    if (charsetOf(bytes) !== charset) problems.push(`charset of ${show(bytes.toString('latin1'))}: ${charsetOf(bytes)}, not ${charset}`)
  }
  // The generator is the same for the same seed.
  const a = generator(randomSource(7))()
  const b = generator(randomSource(7))()
  if (a.text !== b.text) problems.push('the generator gives two collections for one seed')
  return problems
}

// --- Main ------------------------------------------------------------------

async function main() {
  const [batchArgument, corpus] = process.argv.slice(2)
  if (!batchArgument || !corpus) {
    console.error('usage: node games.js BATCH_BINARY CORPUS_FOLDER')
    process.exit(2)
  }
  const batch = path.resolve(batchArgument)
  try {
    fs.accessSync(batch, fs.constants.X_OK)
  } catch (error) {
    console.error(`games: ${batchArgument} is not an executable batch runner`)
    process.exit(2)
  }
  if (!fs.statSync(corpus, {throwIfNoEntry: false})?.isDirectory()) {
    console.error(`games: no corpus folder ${corpus}`)
    process.exit(2)
  }
  const seedText = process.env.VANTREL_GAMES_SEED || '1'
  const countText = process.env.VANTREL_GAMES_COUNT || '3000'
  if (!/^\d+$/.test(seedText) || !/^\d+$/.test(countText)) {
    console.error('games: VANTREL_GAMES_SEED and VANTREL_GAMES_COUNT take whole numbers')
    process.exit(2)
  }
  const seed = Number(seedText) >>> 0
  const count = Number(countText)
  const wanted = new Set((process.env.VANTREL_GAMES_CHECKS || '1,2,3').split(',').map(s => s.trim()))
  const shown = Number(process.env.VANTREL_GAMES_SHOWN || 8)

  const problems = selfCheck()
  if (problems.length) {
    for (const problem of problems) console.error(`games: check of the comparison: ${problem}`)
    process.exit(2)
  }
  console.log('games: the comparison gives the known answers on its own cases')

  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'vantrel-games-'))
  for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
    process.on(signal, () => {
      fs.rmSync(work, {recursive: true, force: true})
      process.exit(128 + os.constants.signals[signal])
    })
  }
  const tallies = []
  try {
    const records = corpusRecords(corpus)
    if (records.length === 0) {
      console.error(`games: no *.sgf records in ${corpus}`)
      process.exit(2)
    }
    const checks = [
      ['1', () => corpusAsItIs(batch, work, records)],
      ['2', () => corpusInline(batch, work, records)],
      ['3', () => randomCollections(batch, work, seed, count)]
    ]
    for (const [number, check] of checks) {
      if (!wanted.has(number)) continue
      const started = process.hrtime.bigint()
      const tally = await check()
      tally.print(shown, Number(process.hrtime.bigint() - started) / 1e9)
      tallies.push(tally)
    }
  } finally {
    fs.rmSync(work, {recursive: true, force: true})
  }
  const failed = tallies.filter(t => t.failed)
  const sum = count => tallies.reduce((total, t) => total + count(t), 0)
  console.log(`games: ${tallies.length - failed.length} of ${tallies.length} check(s) read back as the same games`)
  console.log(
    `games: ${sum(t => t.same)} passed, ${sum(t => t.different.length + t.failedErrors.length)} failed, ` +
      `${sum(t => t.records - t.same - t.different.length - t.failedErrors.length)} skipped`
  )
  process.exit(failed.length ? 1 : 0)
}

main().catch(error => {
  console.error(`games: ${error instanceof InternalError ? '' : 'unexpected error: '}${error.stack || error}`)
  process.exit(2)
})
