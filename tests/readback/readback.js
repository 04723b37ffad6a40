// Reads the batch runner's output back with @sabaki/sgf, a general SGF parser
// that knows nothing of the Vantrel layout, decoding the records as code page
// 932.
//
//   node readback.js SAMPLES_FOLDER CONVERTED_FOLDER
//
// Every record of SAMPLES_FOLDER must have its converted file in
// CONVERTED_FOLDER, parse there, and hold as many moves and comments as the
// record. A record NAME.sgf with a NAME.expected.json beside this script is
// also compared with it: the root properties, the move tree (main line first,
// then each variation in the record's order) and every comment as read back.
// Values are compared as an SGF reader gives them: escapes removed, CR dropped.
'use strict'

const fs = require('fs')
const path = require('path')
const iconv = require('iconv-lite')
const sgf = require('@sabaki/sgf')

const ENCODING = 'cp932'
const MOVE_PROPERTIES = new Set(['B', 'W', 'C'])
const MAX_REPORTED = 25

function usage() {
  console.error('usage: node readback.js SAMPLES_FOLDER CONVERTED_FOLDER')
  process.exit(2)
}

// Moves and comments of a record as written, counted on its text: a move is
// a node that begins with a B or W property, a comment a C property.
function countInRecord(text) {
  return {
    moves: (text.match(/;\s*[BW]\[/g) || []).length,
    comments: (text.match(/(^|[^A-Za-z])C\[/g) || []).length
  }
}

function walk(node, visit) {
  const stack = [node]
  while (stack.length) {
    const n = stack.pop()
    visit(n)
    for (const child of n.children) stack.push(child)
  }
}

function countInTrees(games) {
  let moves = 0
  let comments = 0
  for (const game of games) {
    walk(game, n => {
      if ('B' in n.data || 'W' in n.data) moves++
      if ('C' in n.data) comments++
    })
  }
  return {moves, comments}
}

// "B pd" for a node holding one move, or a description of what it holds.
function moveOf(node) {
  const colours = ['B', 'W'].filter(c => c in node.data)
  if (colours.length !== 1) return `no single move (${Object.keys(node.data).join(' ') || 'empty node'})`
  const values = node.data[colours[0]]
  if (values.length !== 1) return `${colours[0]} with ${values.length} values`
  return `${colours[0]} ${values[0]}`
}

function show(text) {
  return JSON.stringify(text)
}

// Where two texts part, with a little of each around that place.
function textDifference(expected, actual) {
  let i = 0
  while (i < expected.length && i < actual.length && expected[i] === actual[i]) i++
  const from = Math.max(0, i - 8)
  return (
    `differs from character ${i} on (expected ${expected.length} characters, read ${actual.length}):\n` +
    `      expected ...${show(expected.slice(from, i + 24))}\n` +
    `      read     ...${show(actual.slice(from, i + 24))}`
  )
}

function compareValues(where, name, expected, actual, differences) {
  if (expected === undefined && actual === undefined) return
  if (expected === undefined) {
    differences.push(`${where}: unexpected ${name} ${show(actual.join(' | '))}`)
  } else if (actual === undefined) {
    differences.push(`${where}: ${name} missing, expected ${show(expected.join(' | '))}`)
  } else if (expected.length !== actual.length) {
    differences.push(`${where}: ${name} has ${actual.length} values, expected ${expected.length}`)
  } else {
    expected.forEach((value, k) => {
      if (value !== actual[k]) {
        differences.push(`${where}: ${name} ${textDifference(value, actual[k])}`)
      }
    })
  }
}

// Compares the line of play that starts at `first` (a node or undefined)
// with the fixture's `expected` entries; `number` is the first move's number
// in the game, `prefix` the path down to this line.
function compareLine(expected, first, number, prefix, differences) {
  const nodes = []
  for (let n = first; n !== undefined; n = n.children[0]) nodes.push(n)

  for (let i = 0; i < Math.max(expected.length, nodes.length); i++) {
    const moveNumber = number + i
    if (i >= nodes.length) {
      const e = expected[i]
      differences.push(
        `${prefix}move ${moveNumber} (${e.move}): missing, the line ends after ` +
          `${i === 0 ? 'the node above' : `move ${moveNumber - 1}`}`
      )
      return
    }
    const node = nodes[i]
    const read = moveOf(node)
    if (i >= expected.length) {
      differences.push(
        `${prefix}move ${moveNumber} (${read}): ${nodes.length - expected.length} more ` +
          `node(s) than the ${expected.length} expected in this line`
      )
      return
    }
    const e = expected[i]
    const where = `${prefix}move ${moveNumber} (${e.move})`
    if (read !== e.move) differences.push(`${where}: read ${read}`)
    for (const name of Object.keys(node.data)) {
      if (!MOVE_PROPERTIES.has(name)) {
        differences.push(`${where}: unexpected property ${name}${show(node.data[name])}`)
      }
    }
    compareValues(where, 'comment', e.comment === undefined ? undefined : [e.comment], node.data.C, differences)

    const expectedVariations = e.variations || []
    const variations = node.children.slice(1)
    if (expectedVariations.length !== variations.length) {
      differences.push(
        `${where}: ${variations.length} variation(s) after it, expected ${expectedVariations.length}`
      )
    }
    for (let k = 0; k < Math.min(expectedVariations.length, variations.length); k++) {
      compareLine(expectedVariations[k], variations[k], moveNumber + 1, `${where} > variation ${k + 1}, `, differences)
    }
  }
}

function compareWithFixture(games, fixture) {
  const differences = []
  if (games.length !== 1) {
    differences.push(`file: ${games.length} games, expected 1`)
    if (games.length === 0) return differences
  }
  const root = games[0]
  const expectedRoot = {}
  for (const [name, value] of Object.entries(fixture.root)) {
    expectedRoot[name] = Array.isArray(value) ? value : [value]
  }
  for (const name of new Set([...Object.keys(expectedRoot), ...Object.keys(root.data)])) {
    compareValues('root node', name, expectedRoot[name], root.data[name], differences)
  }
  if (root.children.length > 1) {
    differences.push(`root node: ${root.children.length - 1} variation(s) before the first move, expected none`)
  }
  compareLine(fixture.main, root.children[0], 1, 'main line, ', differences)
  return differences
}

// The parser's error, with the last move tag before the place it names and
// the text around that place.
function parseFailure(error, text) {
  const place = /at (\d+):(\d+)/.exec(error.message)
  if (!place) return `the converted file does not parse: ${error.message}`
  const lines = text.split('\n')
  const row = Number(place[1]) - 1
  const col = Number(place[2]) - 1
  const before = lines.slice(0, row).join('\n') + '\n' + (lines[row] || '').slice(0, col)
  const moves = [...before.matchAll(/;\s*([BW])\[([a-z]{2})\]/g)]
  const last = moves.length ? moves[moves.length - 1] : null
  const after = last ? `after move tag ${moves.length} of the file (${last[1]} ${last[2]})` : 'before any move tag'
  return (
    `the converted file does not parse, ${after}: ${error.message}\n` +
    `      text there: ...${show(before.slice(-40))} <here> ${show((lines[row] || '').slice(col, col + 16))}`
  )
}

// For a file that does not parse: each comment of the fixture, with its path,
// that no C property of the file reads back as, the tokens taken one by one.
function commentsNotReadBack(fixture, text) {
  const read = new Set()
  let property = null
  for (const token of sgf.tokenize(text)) {
    if (token.type === 'prop_ident') property = token.value
    else if (token.type === 'c_value_type' && property === 'C') read.add(sgf.unescapeString(token.value.slice(1, -1)))
    else if (token.type !== 'c_value_type') property = null
  }
  const missing = []
  if (fixture.root.C !== undefined && !read.has(fixture.root.C)) missing.push('root node: comment not read back whole')
  const visit = (line, number, prefix) => {
    line.forEach((e, i) => {
      const where = `${prefix}move ${number + i} (${e.move})`
      if (e.comment !== undefined && !read.has(e.comment)) missing.push(`${where}: comment not read back whole`)
      ;(e.variations || []).forEach((v, k) => visit(v, number + i + 1, `${where} > variation ${k + 1}, `))
    })
  }
  visit(fixture.main, 1, 'main line, ')
  return missing
}

function checkRecord(name, samples, converted) {
  const problems = []
  const outputPath = path.join(converted, name)
  if (!fs.existsSync(outputPath)) return {problems: [`no converted file ${outputPath}`]}

  const record = iconv.decode(fs.readFileSync(path.join(samples, name)), ENCODING)
  const output = fs.readFileSync(outputPath)
  const fixturePath = path.join(__dirname, name.replace(/\.sgf$/i, '') + '.expected.json')
  const fixture = fs.existsSync(fixturePath) ? JSON.parse(fs.readFileSync(fixturePath, 'utf8')) : null
  let games
  try {
    games = sgf.parseBuffer(output, {encoding: ENCODING})
  } catch (error) {
    const text = iconv.decode(output, ENCODING)
    return {problems: [parseFailure(error, text), ...(fixture ? commentsNotReadBack(fixture, text) : [])]}
  }
  if (games.length === 0) return {problems: ['the converted file holds no game']}

  const want = countInRecord(record)
  const got = countInTrees(games)
  if (got.moves !== want.moves) problems.push(`file: ${got.moves} moves read back, the record has ${want.moves}`)
  if (got.comments !== want.comments) {
    problems.push(`file: ${got.comments} comments read back, the record has ${want.comments}`)
  }

  if (fixture) problems.push(...compareWithFixture(games, fixture))
  return {problems, moves: got.moves, comments: got.comments, withFixture: fixture !== null}
}

function main() {
  const [samples, converted] = process.argv.slice(2)
  if (!samples || !converted) usage()

  const names = fs
    .readdirSync(samples)
    .filter(n => /\.sgf$/i.test(n) && fs.statSync(path.join(samples, n)).isFile())
    .sort()
  if (names.length === 0) {
    console.error(`readback: no *.sgf records in ${samples}`)
    process.exit(2)
  }
  // A fixture whose record is gone would otherwise check nothing.
  for (const fixture of fs.readdirSync(__dirname).filter(n => n.endsWith('.expected.json'))) {
    const record = fixture.replace(/\.expected\.json$/, '.sgf')
    if (!names.includes(record)) {
      console.error(`readback: ${fixture} has no record ${record} in ${samples}`)
      process.exit(2)
    }
  }

  let passed = 0
  let failed = 0
  for (const name of names) {
    const result = checkRecord(name, samples, converted)
    if (result.problems.length === 0) {
      passed++
      const what = result.withFixture ? ', tree, root and comments as expected' : ''
      console.log(`ok   ${name}: ${result.moves} moves, ${result.comments} comments${what}`)
    } else {
      failed++
      console.log(`FAIL ${name}:`)
      for (const problem of result.problems.slice(0, MAX_REPORTED)) console.log(`  ${problem}`)
      if (result.problems.length > MAX_REPORTED) {
        console.log(`  ... and ${result.problems.length - MAX_REPORTED} more difference(s)`)
      }
    }
  }
  console.log(`readback: ${passed} passed, ${failed} failed`)
  process.exit(failed === 0 ? 0 : 1)
}

main()
