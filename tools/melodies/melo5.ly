\version "2.24.0"
% "Yesterday": our own slow ballad for the entry, E minor, 4/4. The left hand rocks
% through broken chords under a sighing melody.

\header {
  title = "Yesterday"
  subtitle = "Sonvirel, MELO5"
  tagline = ##f
}

verseTune = {
  b'4. a'8 g'4 e' | e'8 fis' g' a' g'2 | c''4. b'8 a'4 e' | fis'2 dis'4 r |
  b'4. a'8 g'4 b' | a'8 b' a' fis' d'2 | g'4 a'8 b' d''4 c''8 b' | b'2. r4 |
}
verseBass = {
  e,8 b, g4 b,8 e g4 | c,8 g, e4 g,8 c e4 | a,8 e c'4 e8 a c'4 | b,8 fis a4 dis8 fis a4 |
  e,8 b, g4 b,8 e g4 | d,8 a, fis4 a,8 d fis4 | g,8 d b4 d8 g b4 | b,8 fis a4 dis8 fis a4 |
}
bridgeTune = {
  e''4. d''8 c''4 g' | d''4. c''8 b'2 | c''8 b' a' g' a'4 e' | fis'2 r |
}
bridgeBass = {
  c,8 g, e4 g,8 c e4 | b,8 d g4 d8 g b4 | a,8 e c'4 e8 a c'4 | b,8 fis a4 dis8 fis a4 |
}
closeTune = {
  a'4. g'8 fis'4 e' | fis'8 g' a' b' a'2 | g'4 fis' a' g'8 fis' | e'1 |
}
closeBass = {
  a,8 e c'4 e8 a c'4 | d,8 a, fis4 a,8 d fis4 | b,8 fis a4 dis8 fis a4 | e,8 b, g4 b,8 e g4 |
}

right = {
  \key e \minor \time 4/4
  % One bar of the left hand alone.
  R1 |
  \verseTune \bridgeTune
  % The closing phrase twice, then the last chord; the piece ends as it sounds,
  % with no silence after it.
  \repeat volta 2 { \closeTune }
  <e' g' b'>2 r \bar "|."
}
left = {
  \key e \minor \time 4/4 \clef bass
  e,8 b, g4 b,8 e g4 |
  \verseBass \bridgeBass
  \repeat volta 2 { \closeBass }
  <e, b,>2 r \bar "|."
}

music = \new PianoStaff << \new Staff \right \new Staff \left >>

\score { \music \layout { } }
% B is a quarter note. At 94 a minute it lasts 640 ms, one tempo step under the
% player's 720, so the script plays the piece a step faster than the other melodies.
\score { \unfoldRepeats \music \midi { \tempo 4 = 94 } }
